#pragma once
// The exception code of crash_probe's second faulting thread.
#include <windows.h>

constexpr DWORD second_thread_fault_code = 0xE0000B02;
