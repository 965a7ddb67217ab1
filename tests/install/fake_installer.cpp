// Stands in for a downloaded installer: records its command line beside
// itself and signals that the "new version" is ready.
#include <windows.h>

#include <string>

int wmain() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring record = std::wstring(path) + L".args";
    const std::wstring command = GetCommandLineW();
    HANDLE file = CreateFileW(record.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, command.data(), static_cast<DWORD>(command.size() * sizeof(wchar_t)), &written, nullptr);
        CloseHandle(file);
    }
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"QLM_READY");
    if (ready) {
        SetEvent(ready);
        CloseHandle(ready);
    }
    return 0;
}
