#include "engine/http/download_folder.h"

#include <system_error>

#include <windows.h>

#include "atl/atl_conversion.h"
#include "engine/profile/user_profile.h"

std::filesystem::path download_folder_name() {
    return std::filesystem::path(L"qlm");
}

std::string download_folder_in(const std::string& profile_directory) {
    namespace fs = std::filesystem;
    // Without a profile directory the join would be a relative path.
    const std::wstring profile = widen_ansi(profile_directory, CP_ACP);
    if (profile.empty())
        return {};
    const fs::path folder = fs::path(profile) / download_folder_name();
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (status.type() == fs::file_type::not_found) {
        fs::create_directories(folder, ec);
        if (ec)
            return {};
    } else if (ec) {
        return {};
    }
    return narrow_wide_exact(folder.native(), CP_ACP);
}

std::string get_download_folder() {
    try {
        return download_folder_in(user_profile_directory());
    } catch (...) {
        return {};
    }
}
