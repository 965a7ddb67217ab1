#include "benchmarks/bench_report.h"

#include <psapi.h>

#include <cstdio>

stopwatch::stopwatch() {
    QueryPerformanceCounter(&m_start);
}

double stopwatch::seconds() const {
    LARGE_INTEGER now{};
    LARGE_INTEGER frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - m_start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int report_result(double seconds, std::uint64_t bytes) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    std::printf("bench seconds=%.6f bytes=%llu peak_working_set=%llu peak_pagefile=%llu\n", seconds,
                static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(counters.PeakWorkingSetSize),
                static_cast<unsigned long long>(counters.PeakPagefileUsage));
    std::fflush(stdout);
    return 0;
}
