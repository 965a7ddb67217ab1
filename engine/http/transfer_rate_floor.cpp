#include "engine/http/transfer_rate_floor.h"

namespace {

// Arrivals within this part of a window share a record.
constexpr int records_per_window = 32;

}  // namespace

transfer_rate_floor::transfer_rate_floor(std::uint64_t min_bytes_per_window, clock::duration window)
    : m_minimum(min_bytes_per_window), m_window(window) {}

void transfer_rate_floor::received(std::size_t bytes, clock::time_point at) {
    if (m_minimum == 0 || bytes == 0)
        return;
    m_total += bytes;
    if (!m_arrivals.empty() && at - m_arrivals.back().first < m_window / records_per_window) {
        m_arrivals.back().last = at;
        m_arrivals.back().total = m_total;
    } else {
        m_arrivals.push_back({at, at, m_total});
    }
    // An arrival that the last m_minimum bytes do not reach bounds no window again.
    while (m_total >= m_minimum && m_arrivals.front().total <= m_total - m_minimum)
        m_arrivals.pop_front();
}

transfer_rate_floor::clock::time_point transfer_rate_floor::deadline() const {
    if (m_arrivals.empty())
        return clock::time_point::max();
    // The window that begins just after the oldest arrival still needed
    // holds fewer than the minimum so far; while fewer than the minimum have
    // come at all, that is the window beginning at the first byte.
    return m_arrivals.front().last + m_window;
}
