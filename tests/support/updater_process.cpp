#include "tests/support/updater_process.h"

#include <vector>

std::wstring program_folder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

child_process::child_process(const std::wstring& program, const std::wstring& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outputRead = nullptr;
    HANDLE outputWrite = nullptr;
    CreatePipe(&outputRead, &outputWrite, &inherit, 0);
    m_outputRead.reset(outputRead);
    const scoped_handle output_write(outputWrite);  // the child's copy is all that stays open
    SetHandleInformation(m_outputRead.get(), HANDLE_FLAG_INHERIT, 0);

    std::wstring command = L"\"" + program + L"\" " + arguments;
    std::vector<wchar_t> buffer(command.begin(), command.end());
    buffer.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = outputWrite;
    startup.hStdError = outputWrite;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(program.c_str(), buffer.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                       &startup, &info)) {
        const scoped_handle thread(info.hThread);
        m_process.reset(info.hProcess);
        m_id = info.dwProcessId;
    }
}

child_process::~child_process() {
    if (m_process) {
        if (WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process.get(), 1);
        WaitForSingleObject(m_process.get(), 5000);
    }
}

bool child_process::wait_for_end(DWORD timeout_ms) {
    // Keeps reading the output meanwhile, so that a full pipe never holds the program up.
    const DWORD start = GetTickCount();
    while (m_process && WaitForSingleObject(m_process.get(), 20) == WAIT_TIMEOUT) {
        console_output();
        if (GetTickCount() - start >= timeout_ms)
            return false;
    }
    return m_process.valid();
}

DWORD child_process::wait(DWORD timeout_ms) {
    if (!wait_for_end(timeout_ms))
        return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(m_process.get(), &code);
    return code;
}

const std::string& child_process::console_output() {
    DWORD available = 0;
    while (PeekNamedPipe(m_outputRead.get(), nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        std::vector<char> chunk(available);
        DWORD got = 0;
        if (!ReadFile(m_outputRead.get(), chunk.data(), available, &got, nullptr) || got == 0)
            break;
        m_output.append(chunk.data(), got);
    }
    return m_output;
}
