#pragma once
// Runs a program of the build (they lie beside the test programs) and
// collects what it writes to its console.
#include <windows.h>

#include <string>

#include "tests/support/test_timeouts.h"
#include "win/scoped_handle.h"

std::wstring program_folder();

class child_process {
public:
    // arguments: the command line after the program's name.
    child_process(const std::wstring& program, const std::wstring& arguments);
    ~child_process();  // ends the program when it still runs
    child_process(const child_process&) = delete;
    child_process& operator=(const child_process&) = delete;

    bool started() const { return m_process.valid(); }
    DWORD id() const { return m_id; }
    // True once the program has ended; false after the time-out.
    bool wait_for_end(DWORD timeout_ms);
    // The exit code, or STILL_ACTIVE when the time-out passed first.
    DWORD wait(DWORD timeout_ms = test_timeouts::program_end_ms);
    // Everything written to standard output and standard error so far.
    const std::string& console_output();

private:
    scoped_handle m_process;
    scoped_handle m_outputRead;
    DWORD m_id = 0;
    std::string m_output;
};

// updater_test.exe: the real program, built with the tests' settings.
class updater_process : public child_process {
public:
    explicit updater_process(const std::wstring& arguments)
        : child_process(program_folder() + L"\\updater_test.exe", arguments) {}
};
