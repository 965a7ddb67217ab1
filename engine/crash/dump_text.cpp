#include "engine/crash/dump_text.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include <windows.h>

#include "atl/atl_conversion.h"

std::wstring program_file_name(const std::wstring& module_path) {
    const std::size_t last_backslash = module_path.rfind(L'\\');
    if (last_backslash == std::wstring::npos)
        return module_path;
    return module_path.substr(last_backslash + 1);
}

std::wstring join_dump_base_path(const std::wstring& directory, const std::wstring& file_name) {
    // An empty name adds no separator: the directory stays as it is (std::filesystem would add one).
    if (file_name.empty())
        return directory;
    return (std::filesystem::path(directory) / std::filesystem::path(file_name)).wstring();
}

std::string dump_base_path_from(const std::string& profile_directory, const std::string& module_path) {
    const std::wstring file_name = program_file_name(widen_ansi(module_path, CP_ACP));
    return narrow_wide(join_dump_base_path(widen_ansi(profile_directory, CP_ACP), file_name), CP_ACP);
}

void format_dump_message(const char* dump_path, char (&text)[dump_message_size]) {
    std::snprintf(text, dump_message_size, "Minidump information has been written to %s.\n", dump_path);
}
