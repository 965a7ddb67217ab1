#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/http/transfer_rate_floor.h"

namespace {

using clock_type = transfer_rate_floor::clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

const clock_type::time_point start = clock_type::time_point() + std::chrono::hours(1);

clock_type::time_point at(int ms) {
    return start + milliseconds(ms);
}

struct arrival {
    std::size_t bytes;
    int at_ms;
};

// The deadline after the arrivals, for a floor of 100 bytes over 10 s.
clock_type::time_point deadline_after(const std::vector<arrival>& arrivals) {
    transfer_rate_floor floor(100, seconds(10));
    for (const arrival& a : arrivals)
        floor.received(a.bytes, at(a.at_ms));
    return floor.deadline();
}

}  // namespace

TEST(transfer_rate_floor, the_first_window_begins_with_the_first_byte) {
    EXPECT_EQ(deadline_after({}), clock_type::time_point::max());
    EXPECT_EQ(deadline_after({{0, 500}}), clock_type::time_point::max());
    EXPECT_EQ(deadline_after({{1, 2000}}), at(12000));
    // Fewer than the minimum so far: still the first window.
    EXPECT_EQ(deadline_after({{40, 2000}, {59, 9000}}), at(12000));
}

TEST(transfer_rate_floor, every_later_window_must_bring_the_minimum_too) {
    // The minimum reached: the window that begins after the oldest of the
    // last 100 bytes ends 10 s after them.
    EXPECT_EQ(deadline_after({{60, 0}, {40, 4000}}), at(10000));
    EXPECT_EQ(deadline_after({{60, 0}, {40, 4000}, {1, 8000}}), at(10000));
    EXPECT_EQ(deadline_after({{60, 0}, {40, 4000}, {60, 8000}}), at(14000));
    EXPECT_EQ(deadline_after({{100, 0}, {100, 9000}}), at(19000));
    // A burst early in a window does not carry the windows after it.
    EXPECT_EQ(deadline_after({{100000, 0}, {99, 9000}}), at(10000));
}

TEST(transfer_rate_floor, a_steady_rate_above_the_floor_keeps_the_deadline_a_window_ahead) {
    transfer_rate_floor floor(100, seconds(10));
    for (int ms = 0; ms <= 600000; ms += 250) {
        floor.received(5, at(ms));  // 20 bytes a second, twice the floor
        ASSERT_GT(floor.deadline(), at(ms) + seconds(4)) << ms;
    }
}

TEST(transfer_rate_floor, arrivals_close_together_count_at_the_latest_of_them) {
    // Within a 32nd of the window they share one time, the later one.
    EXPECT_EQ(deadline_after({{1, 0}, {1, 300}}), at(10300));
    EXPECT_EQ(deadline_after({{1, 0}, {1, 400}}), at(10000));
}

TEST(transfer_rate_floor, a_minimum_of_nothing_is_no_floor) {
    transfer_rate_floor floor(0, seconds(10));
    floor.received(1, at(0));
    EXPECT_EQ(floor.deadline(), clock_type::time_point::max());
}
