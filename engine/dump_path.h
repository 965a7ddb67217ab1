#pragma once
// Plain path rules of the crash dump's name.
#include <string>

// The text after the last backslash of a module path; the whole path when it
// holds none.
std::wstring program_file_name(const std::wstring& module_path);

// Directory and file name joined with one backslash between them, none added
// when the directory already ends in a separator.
std::wstring join_dump_base_path(const std::wstring& directory, const std::wstring& file_name);

// The dump's base path from the profile directory and the module path, both
// narrow in the ANSI code page. Worked on as UTF-16, so that a double-byte
// character whose second byte is 0x5C never counts as a backslash.
std::string dump_base_path_from(const std::string& profile_directory, const std::string& module_path);
