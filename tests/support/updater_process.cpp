#include "updater_process.h"

#include <vector>

std::wstring program_folder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

updater_process::updater_process(const std::wstring& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outputWrite = nullptr;
    CreatePipe(&m_outputRead, &outputWrite, &inherit, 0);
    SetHandleInformation(m_outputRead, HANDLE_FLAG_INHERIT, 0);

    const std::wstring program = program_folder() + L"\\updater.exe";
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
    if (CreateProcessW(program.c_str(), buffer.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                       nullptr, nullptr, &startup, &info)) {
        CloseHandle(info.hThread);
        m_process = info.hProcess;
        m_id = info.dwProcessId;
    }
    CloseHandle(outputWrite);
}

updater_process::~updater_process() {
    if (m_process) {
        if (WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process, 1);
        WaitForSingleObject(m_process, 5000);
        CloseHandle(m_process);
    }
    CloseHandle(m_outputRead);
}

DWORD updater_process::wait(DWORD timeout_ms) {
    if (!m_process || WaitForSingleObject(m_process, timeout_ms) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(m_process, &code);
    return code;
}

std::string updater_process::console_output() {
    std::string output;
    DWORD available = 0;
    while (PeekNamedPipe(m_outputRead, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        std::vector<char> chunk(available);
        DWORD got = 0;
        if (!ReadFile(m_outputRead, chunk.data(), available, &got, nullptr) || got == 0)
            break;
        output.append(chunk.data(), got);
    }
    return output;
}
