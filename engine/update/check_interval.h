#pragma once
#include <cstdint>

// The longest interval whose milliseconds stay below INFINITE in 32 bits.
constexpr std::int32_t longest_interval_minutes = 71582;

// The loop's wait time-out for an interval: 0 or less waits without a
// time-out (0xFFFFFFFF), longer intervals are capped, and it is never 0.
std::uint32_t interval_timeout_ms(std::int32_t minutes, std::uint32_t minute_ms);
