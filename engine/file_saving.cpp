/*
 * Writes a byte string to a file with one call and reports success only when all of it was
 * written.
 */
#include "file_saving.h"

#include <windows.h>

#include "atl/atl_conversion.h"

bool save_whole_file(const std::string& path, const std::string& bytes) {
    const std::wstring wide_path = widen_ansi(path, CP_THREAD_ACP);
    if (wide_path.empty())
        return false;
    HANDLE file = CreateFileW(wide_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool whole = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                       written == bytes.size();
    // Closed before the deletion: the handle was opened without delete sharing, so DeleteFileW
    // would fail while it is open.
    CloseHandle(file);
    if (!whole)
        DeleteFileW(wide_path.c_str());
    return whole;
}
