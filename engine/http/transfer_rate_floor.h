#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>

// The lowest rate at which a response must keep coming once its first byte
// is in, in the way curl's speed limit works: every whole window from then
// on must bring at least the minimum, or the response is given up. A
// response that is over within its first window is never held to it, so a
// small document on a slow line is not affected. A minimum of 0 is no floor.
class transfer_rate_floor {
public:
    using clock = std::chrono::steady_clock;

    transfer_rate_floor(std::uint64_t min_bytes_per_window, clock::duration window);

    void received(std::size_t bytes, clock::time_point at);

    // When the earliest window that would hold fewer than the minimum, were
    // nothing more to come, ends; clock::time_point::max() before the first
    // byte and without a floor.
    clock::time_point deadline() const;

private:
    // Arrivals close together share one record, so that the records of one
    // window stay few however small the pieces are; it keeps the latest
    // time, which errs towards the server by less than that closeness.
    struct arrival {
        clock::time_point first;
        clock::time_point last;
        std::uint64_t total;  // bytes received up to last, these included
    };

    std::uint64_t m_minimum;
    clock::duration m_window;
    std::uint64_t m_total = 0;
    std::deque<arrival> m_arrivals;  // oldest first; only those within the last m_minimum bytes
};
