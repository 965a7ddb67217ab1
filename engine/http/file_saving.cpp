#include "engine/http/file_saving.h"

#include <windows.h>

#include "atl/atl_conversion.h"
#include "win/scoped_handle.h"

namespace {

enum class writing { not_created, incomplete, whole };

// Creates or empties the file and writes all the pieces; the file is closed on return.
writing write_new_file(const std::wstring& path, const std::vector<std::string_view>& pieces) {
    const scoped_file_handle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return writing::not_created;
    for (const std::string_view piece : pieces) {
        DWORD written = 0;
        if (!WriteFile(file.get(), piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr) ||
            written != piece.size())
            return writing::incomplete;
    }
    return writing::whole;
}

}  // namespace

bool save_whole_file(const std::string& path, const std::vector<std::string_view>& pieces) {
    // The system reads a path up to its first NUL: one inside names another file.
    if (path.find('\0') != std::string::npos)
        return false;
    const std::wstring wide_path = widen_ansi(path, CP_THREAD_ACP);
    if (wide_path.empty())
        return false;
    const writing result = write_new_file(wide_path, pieces);
    // A file that could not be created is not ours to delete: it may be an
    // older one that another process holds open with delete sharing.
    if (result == writing::incomplete)
        DeleteFileW(wide_path.c_str());
    return result == writing::whole;
}
