#include <gtest/gtest.h>

#include "engine/update/check_interval.h"

namespace {

TEST(check_interval, timeouts_are_never_zero) {
    const std::uint32_t minute = 60000;
    EXPECT_EQ(interval_timeout_ms(3, minute), 180000u);
    EXPECT_EQ(interval_timeout_ms(0, minute), 0xFFFFFFFFu);
    EXPECT_EQ(interval_timeout_ms(-5, minute), 0xFFFFFFFFu);
    EXPECT_EQ(interval_timeout_ms(71582, minute), 71582u * 60000u);
    EXPECT_EQ(interval_timeout_ms(71583, minute), 71582u * 60000u);
    EXPECT_EQ(interval_timeout_ms(2147483647, minute), 71582u * 60000u);
    EXPECT_EQ(interval_timeout_ms(5, 10), 50u);
    EXPECT_EQ(interval_timeout_ms(1, 0), 1u);
    EXPECT_LT(interval_timeout_ms(71582, 0xFFFFFFFFu), 0xFFFFFFFFu);
}

}  // namespace
