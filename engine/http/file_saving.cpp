#include "file_saving.h"

#include <windows.h>

#include "atl_conversion.h"
#include "scoped_handle.h"

namespace {

// Creates or empties the file and writes all the bytes; the file is closed on return.
bool write_new_file(const std::wstring& path, const std::string& bytes) {
    const scoped_file_handle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    DWORD written = 0;
    return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

}  // namespace

bool save_whole_file(const std::string& path, const std::string& bytes) {
    const std::wstring wide_path = widen_ansi(path, CP_THREAD_ACP);
    if (wide_path.empty())
        return false;
    if (write_new_file(wide_path, bytes))
        return true;
    DeleteFileW(wide_path.c_str());
    return false;
}
