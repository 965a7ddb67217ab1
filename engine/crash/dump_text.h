#pragma once
// Plain rules of the crash dump's path and of the message box that names it.
#include <cstddef>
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

// The crash message box's text.
constexpr std::size_t dump_message_size = 512;

// "Minidump information has been written to <path>.\n", cut to
// dump_message_size - 1 characters. Allocates nothing: it runs inside the
// crash filter, where the heap may be broken.
void format_dump_message(const char* dump_path, char (&text)[dump_message_size]);
