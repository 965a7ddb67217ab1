// Started by the tests: writes its whole command line (UTF-16) into the
// file named by its second argument, relative to its current directory,
// then sets the event named by its first.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc < 3)
        return 2;
    const wchar_t* line = GetCommandLineW();
    HANDLE file = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(wcslen(line) * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    HANDLE done = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[1]);
    if (!done)
        return 4;
    SetEvent(done);
    CloseHandle(done);
    return 0;
}
