#include <gtest/gtest.h>

#include "progress/marquee_arithmetic.h"

TEST(marquee_step, turns_at_both_ends_and_moves_one_unit) {
    const std::int32_t turn = marquee_turning_point(20, 100);
    EXPECT_EQ(turn, 120);
    // The stored column is true only in the two rows where the direction changes; a plain step
    // must not ask for the direction to be stored.
    struct row {
        std::int32_t position, direction;
        std::int32_t nextPosition, nextDirection;
        bool stored;
    } rows[] = {
        {0, 1, 1, 1, false},      // start of a sweep
        {60, 1, 61, 1, false},    // mid-way
        {119, 1, 120, 1, false},  // reaches the turning point
        {120, 1, 119, -1, true},  // turns at the right
        {60, -1, 59, -1, false},  // on its way back
        {1, -1, 0, -1, false},    // reaches the left end
        {0, -1, 1, 1, true},      // turns at the left; also a restart while the shared direction is -1
    };
    for (const row& r : rows) {
        const marquee_step step = next_marquee_step(r.position, r.direction, 0, turn);
        EXPECT_EQ(step.position, r.nextPosition) << r.position << "/" << r.direction;
        EXPECT_EQ(step.direction, r.nextDirection) << r.position << "/" << r.direction;
        EXPECT_EQ(step.storeDirection, r.stored) << r.position << "/" << r.direction;
    }
}

// 120 steps lead from 0 to 120, and the next 120 start with the turn to 119 and end at 0. The
// direction is still -1 then, because the turn at the left end belongs to the following tick.
TEST(marquee_step, a_full_sweep_out_and_back_takes_240_ticks) {
    std::int32_t position = 0, direction = 1;
    for (int tick = 0; tick < 240; ++tick) {
        const marquee_step step = next_marquee_step(position, direction, 0, 120);
        position = step.position;
        direction = step.direction;
        ASSERT_GE(position, 0);
        ASSERT_LE(position, 120);
    }
    EXPECT_EQ(position, 0);
    EXPECT_EQ(direction, -1);
}

TEST(marquee_layout, splits_the_inner_rectangle_into_background_block_and_background) {
    // With an inner width of 200, position 60 puts the block's right end at 60 * 200 / 100 = 120,
    // and its width is 20 * 200 / 100 = 40, so it starts at 80. Ends outside the inner rectangle
    // are clipped: position 110 gives 180 to 220, cut to 200.
    struct row {
        const char* name;
        RECT inner;
        std::int32_t position;
        bool hasLeft;
        LONG leftEnd, blockLeft, blockRight;
        bool hasRight;
    } rows[] = {
        {"position 0: no block yet", {0, 0, 200, 20}, 0, false, 0, 0, 0, true},
        {"position 10: block enters", {0, 0, 200, 20}, 10, false, 0, 0, 20, true},
        {"position 60", {0, 0, 200, 20}, 60, true, 80, 80, 120, true},
        {"position 60, offset inner", {2, 2, 202, 22}, 60, true, 82, 82, 122, true},
        {"position 110: block leaves", {0, 0, 200, 20}, 110, true, 180, 180, 200, false},
        {"position 120: turning point", {0, 0, 200, 20}, 120, true, 200, 200, 200, false},
    };
    for (const row& r : rows) {
        const marquee_layout layout = marquee_bar_layout(r.inner, r.position, 0, 100, 20);
        EXPECT_EQ(layout.hasLeft, r.hasLeft) << r.name;
        EXPECT_EQ(layout.hasRight, r.hasRight) << r.name;
        // The left part's edges are compared only when the layout reports that part as present.
        if (r.hasLeft) {
            EXPECT_EQ(layout.left.left, r.inner.left) << r.name;
            EXPECT_EQ(layout.left.right, r.leftEnd) << r.name;
        }
        EXPECT_EQ(layout.block.left, r.blockLeft) << r.name;
        EXPECT_EQ(layout.block.right, r.blockRight) << r.name;
        if (r.hasRight) {
            EXPECT_EQ(layout.right.left, r.blockRight) << r.name;
            EXPECT_EQ(layout.right.right, r.inner.right) << r.name;
        }
        EXPECT_EQ(layout.block.top, r.inner.top) << r.name;
        EXPECT_EQ(layout.block.bottom, r.inner.bottom) << r.name;
    }
}

TEST(marquee_layout, sizes_of_an_inside_out_frame_are_not_negative) {
    // A 2 x 2 window whose 2-pixel frame turns the inner rectangle inside out.
    const RECT inner = {2, 2, 0, 0};
    EXPECT_EQ(marquee_extent(inner.left, inner.right), 2);
    EXPECT_EQ(marquee_extent(inner.top, inner.bottom), 2);
    // The right end is 2 + 50 * 2 / 100 = 3 and the width 20 * 2 / 100 rounds down to 0.
    const marquee_layout layout = marquee_bar_layout(inner, 50, 0, 100, 20);
    // blockRight 3, block width 0: L present, R absent, B runs to I.right.
    EXPECT_TRUE(layout.hasLeft);
    EXPECT_EQ(layout.block.left, 3);
    EXPECT_EQ(layout.block.right, 0);
    EXPECT_FALSE(layout.hasRight);
    const POINT origin = marquee_text_origin(inner, 1, SIZE{0, 0});
    EXPECT_EQ(origin.x, 3);
    EXPECT_EQ(origin.y, 3);
}

TEST(marquee_text, origin_by_alignment_and_centred_vertically) {
    const RECT inner = {2, 2, 202, 22};
    // Centring 50 in 200 gives 2 + 150 / 2 = 77. Alignment 7 must act like 1. A height of 13
    // leaves 7 spare rows, halved to 3, hence y = 5.
    struct row {
        std::int32_t alignment;
        SIZE text;
        LONG x, y;
    } rows[] = {
        {0, {50, 12}, 4, 6},
        {2, {50, 12}, 149, 6},
        {1, {50, 12}, 77, 6},
        {7, {50, 13}, 77, 5},
        // Wider than the bar: starts left of the inner edge, truncated toward zero.
        {1, {301, 12}, 2 - 50, 6},
    };
    for (const row& r : rows) {
        const POINT origin = marquee_text_origin(inner, r.alignment, r.text);
        EXPECT_EQ(origin.x, r.x) << r.alignment << "/" << r.text.cx;
        EXPECT_EQ(origin.y, r.y) << r.alignment << "/" << r.text.cy;
    }
}
