#pragma once
// The marquee bar's arithmetic as plain functions: the step on each timer
// tick and where the block, the background and the text go in a paint.
#include <cstdint>

#include <windows.h>

// The position at which a block moving right turns back: the block has just
// left the bar on the right.
std::int32_t marquee_turning_point(std::int32_t blockPercent, std::int32_t rangeMax);

struct marquee_step {
    std::int32_t position;
    std::int32_t direction;
    // Whether the direction is to be written back to the shared value.
    bool storeDirection;
};

// One tick: turns at the ends and moves one unit in the direction read.
marquee_step next_marquee_step(std::int32_t position, std::int32_t direction, std::int32_t rangeMin,
                               std::int32_t turningPoint);

// |to - from|: a frame can turn a small window's inner rectangle inside out.
LONG marquee_extent(LONG from, LONG to);

// The inner rectangle split into the background left of the block, the block
// and the background right of it; together they cover it exactly.
struct marquee_layout {
    bool hasLeft;
    RECT left;
    RECT block;
    bool hasRight;
    RECT right;
};

marquee_layout marquee_bar_layout(const RECT& inner, std::int32_t position, std::int32_t rangeMin,
                                  std::int32_t rangeMax, std::int32_t blockPercent);

// Where a text of the given size starts: 0 left, 2 right, anything else centred.
POINT marquee_text_origin(const RECT& inner, std::int32_t alignment, SIZE text);
