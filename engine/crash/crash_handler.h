#pragma once
// Crash reporting: a fault that nothing handles leaves a minidump in the
// user's profile directory, and the user is told where it lies.
#include <string>

#include <windows.h>

// Where the dump goes; empty until install_crash_handler, fixed afterwards.
extern std::string dump_file_path;

// The exception code with which a C++ exception that nothing catches (or any
// other std::terminate) reaches the filter.
constexpr DWORD uncaught_exception_code = 0xE0474343;
// The exception code with which an abort, from the program, the run-time or
// a library, reaches the filter.
constexpr DWORD abort_exception_code = 0xE0414254;

// Installs write_crash_dump as the process's unhandled-exception filter and
// sends std::terminate and abort to it. Call it first, before any other
// thread exists.
void install_crash_handler();

// The profile directory, a backslash and the program's file name; empty when
// the profile directory cannot be had.
std::string get_dump_base_path();

// The unhandled-exception filter: writes the dump, shows where it lies, and
// always answers EXCEPTION_CONTINUE_SEARCH.
LONG WINAPI write_crash_dump(EXCEPTION_POINTERS* exception);
