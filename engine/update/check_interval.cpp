#include "engine/update/check_interval.h"

#include <algorithm>

namespace {
constexpr std::uint32_t no_timeout = 0xFFFFFFFFu;
}

std::uint32_t interval_timeout_ms(std::int32_t minutes, std::uint32_t minute_ms) {
    if (minutes <= 0)
        return no_timeout;
    const std::uint64_t capped = std::min(minutes, longest_interval_minutes);
    const std::uint64_t ms = capped * std::max<std::uint32_t>(minute_ms, 1);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, no_timeout - 1));
}
