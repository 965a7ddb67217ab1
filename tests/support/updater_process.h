#pragma once
// Runs the real updater.exe (it lies beside the test program) and collects
// what it writes to its console.
#include <windows.h>

#include <string>

std::wstring program_folder();

class updater_process {
public:
    // arguments: the command line after the program's name.
    explicit updater_process(const std::wstring& arguments);
    ~updater_process();
    updater_process(const updater_process&) = delete;
    updater_process& operator=(const updater_process&) = delete;

    bool started() const { return m_process != nullptr; }
    DWORD id() const { return m_id; }
    // The exit code, or STILL_ACTIVE when the time-out passed first.
    DWORD wait(DWORD timeout_ms = 15000);
    // Everything written to standard output and standard error so far (after wait).
    std::string console_output();

private:
    HANDLE m_process = nullptr;
    HANDLE m_outputRead = nullptr;
    DWORD m_id = 0;
};
