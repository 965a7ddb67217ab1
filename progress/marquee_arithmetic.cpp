#include "progress/marquee_arithmetic.h"

std::int32_t marquee_turning_point(std::int32_t blockPercent, std::int32_t rangeMax) {
    const std::int32_t widened = blockPercent + 100;
    // With a block of 20 and a maximum of 100 this is 12000.5 / 100, cut to 120.
    return static_cast<std::int32_t>((static_cast<double>(widened) * static_cast<double>(rangeMax) + 0.5) / 100.0);
}

marquee_step next_marquee_step(std::int32_t position, std::int32_t direction, std::int32_t rangeMin,
                               std::int32_t turningPoint) {
    marquee_step step = {position, direction, false};
    // At a turning point of 120, position 120 moving right becomes 119 moving left: the turn and
    // the first step back share one tick.
    if (direction == 1 && position >= turningPoint) {
        step.direction = -1;
        step.storeDirection = true;
    } else if (direction == -1 && position <= rangeMin) {
        step.direction = 1;
        step.storeDirection = true;
    }
    step.position = position + step.direction;
    return step;
}

LONG marquee_extent(LONG from, LONG to) {
    return to >= from ? to - from : from - to;
}

marquee_layout marquee_bar_layout(const RECT& inner, std::int32_t position, std::int32_t rangeMin,
                                  std::int32_t rangeMax, std::int32_t blockPercent) {
    const LONG width = marquee_extent(inner.left, inner.right);
    // The range ends must differ, or this divides by zero. In a bar 200 wide, position 50 of 0 to
    // 100 with a block of 20 puts the right edge at 100 and the left edge at 60.
    const double ratio = static_cast<double>(position - rangeMin) / static_cast<double>(rangeMax - rangeMin);
    const LONG blockRight = inner.left + static_cast<LONG>(static_cast<double>(width) * ratio);
    const LONG blockWidth = (width * blockPercent + 50) / 100;
    const LONG blockLeft = blockRight - blockWidth;

    marquee_layout layout = {};
    layout.hasLeft = blockLeft > inner.left;
    layout.hasRight = blockRight < inner.right;
    layout.left = {inner.left, inner.top, blockLeft, inner.bottom};
    layout.right = {blockRight, inner.top, inner.right, inner.bottom};
    layout.block = {layout.hasLeft ? blockLeft : inner.left, inner.top, layout.hasRight ? blockRight : inner.right,
                    inner.bottom};
    return layout;
}

POINT marquee_text_origin(const RECT& inner, std::int32_t alignment, SIZE text) {
    POINT origin;
    if (alignment == 0)
        origin.x = inner.left + 2;
    else if (alignment == 2)
        origin.x = inner.right - text.cx - 3;
    else
        origin.x = inner.left + (marquee_extent(inner.left, inner.right) - text.cx) / 2;
    origin.y = inner.top + (marquee_extent(inner.top, inner.bottom) - text.cy) / 2;
    return origin;
}
