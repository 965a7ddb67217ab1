#pragma once
// What every benchmark program prints when it is done: one line that the
// driver reads, "bench seconds=S bytes=B peak_working_set=W peak_pagefile=P".
#include <windows.h>

#include <cstdint>

// Seconds since construction, from the performance counter.
class stopwatch {
public:
    stopwatch();
    double seconds() const;

private:
    LARGE_INTEGER m_start{};
};

// Prints the result line with the process's peak memory so far; gives 0.
int report_result(double seconds, std::uint64_t bytes);
