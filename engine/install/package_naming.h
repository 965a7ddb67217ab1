#pragma once
#include <optional>
#include <string>
#include <string_view>

// Whether a package name, as the ANSI code page reads it, stays in the
// download folder: not empty, not "..", no backslash, colon or NUL (the
// system would read the name only up to it), and no device.
bool is_usable_package_name(std::wstring_view name);

// The setup package's file name: the text after the URL's last "/", query and
// fragment included. None when it is not usable; the name is judged by its
// characters as the thread's ANSI code page reads it, the reading the save
// uses, so a double-byte character whose trail byte is 0x5C is no backslash.
std::optional<std::string> package_file_name(const std::string& url);
