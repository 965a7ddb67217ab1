#pragma once
#include <string>

#include <windows.h>

#include "win/scoped_handle.h"

// Starts a program from a command line whose first token, quoted when it
// holds blanks, names it: no console window, no handles inherited, this
// process's environment and current directory. The program is not waited
// for; its process and thread handles are closed when this goes.
class started_process {
public:
    explicit started_process(const std::wstring& command_line);

    // Whether the program was started.
    explicit operator bool() const { return m_process.valid(); }

private:
    scoped_handle m_process;
    scoped_handle m_thread;
};
