#pragma once

#include <string>
#include <string_view>

// Longest path, in characters, that fits a 260-character buffer with its terminator.
constexpr std::size_t longest_path = 259;

bool is_path_separator(wchar_t c);

// The extraction root for a current directory: a backslash is appended unless
// the directory already ends in a separator. Empty when the directory is empty
// or the root would not fit.
std::wstring extraction_root_from(std::wstring_view current_directory);

struct split_name {
    std::wstring directory;  // up to and including the last separator; empty without one
    std::wstring file;       // the rest, possibly empty
};

split_name split_entry_name(std::wstring_view name);

// Whether a full path names the root itself or something below it. Both are
// full paths as GetFullPathNameW gives them; the root ends in a separator.
// A ".." component is never below the root, whatever the prefix says: Wine
// resolves some names with runs of dots to such paths.
bool path_within_root(std::wstring_view root, std::wstring_view full_path);

// Whether root plus path, resolved as the file system will resolve it, stays
// at or below the root. A path with a device name among its components, and
// any component the system resolves upwards, fail the test.
bool lies_below_root(const std::wstring& root, const std::wstring& path);

// Creates the root when it is missing, then the directories of `path` below it
// from the top down. Directories that would not fit or would lie outside the
// root are not made; failures are not reported.
void ensure_directory(const std::wstring& root, std::wstring_view path);
