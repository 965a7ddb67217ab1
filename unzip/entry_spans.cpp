#include "unzip/entry_spans.h"

#include <algorithm>

std::vector<bool> overlapping_entries(std::vector<entry_span> spans, byte_span directory, std::uint64_t entry_count) {
    // The directory takes part as an entry without a flag of its own.
    if (directory.end > directory.start)
        spans.push_back({entry_count, directory});
    std::sort(spans.begin(), spans.end(),
              [](const entry_span& a, const entry_span& b) { return a.bytes.start < b.bytes.start; });

    std::vector<bool> overlapping(entry_count, false);
    const auto flag = [&](std::uint64_t entry) {
        if (entry < entry_count)
            overlapping[entry] = true;
    };
    // In start order a span overlaps an earlier one exactly when it starts
    // before the furthest end so far, and a later one exactly when it ends
    // after the next span starts.
    std::uint64_t furthest_end = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const byte_span& bytes = spans[i].bytes;
        if ((i > 0 && bytes.start < furthest_end) || (i + 1 < spans.size() && bytes.end > spans[i + 1].bytes.start))
            flag(spans[i].entry);
        furthest_end = std::max(furthest_end, bytes.end);
    }
    return overlapping;
}
