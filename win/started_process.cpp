#include "win/started_process.h"

#include <vector>

started_process::started_process(const std::wstring& command_line) {
    // CreateProcessW may write into the command line, so it gets a copy.
    std::vector<wchar_t> writable(command_line.begin(), command_line.end());
    writable.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &started))
        return;
    m_process.reset(started.hProcess);
    m_thread.reset(started.hThread);
}
