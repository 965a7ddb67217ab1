#include "unzip/extraction_paths.h"

#include "unzip/device_names.h"

#include <windows.h>

namespace {

// GetFullPathNameW into a 260-character buffer; empty when it fails or does not fit.
std::wstring full_path_of(const std::wstring& path) {
    wchar_t full[longest_path + 1];
    const DWORD length = GetFullPathNameW(path.c_str(), longest_path + 1, full, nullptr);
    if (length == 0 || length > longest_path)
        return {};
    return std::wstring(full, length);
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Whether any component of a path, between its separators, fits the test.
template <typename Test>
bool any_component(std::wstring_view path, Test test) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find_first_of(L"\\/", start);
        if (test(path.substr(start, end - start)))  // the last component when end is npos
            return true;
        if (end == std::wstring_view::npos)
            return false;
        start = end + 1;
    }
}

bool is_parent(std::wstring_view component) {
    return component == L"..";
}

}  // namespace

bool is_path_separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

std::wstring extraction_root_from(std::wstring_view current_directory) {
    if (current_directory.empty())
        return {};
    std::wstring root(current_directory);
    if (!is_path_separator(root.back()))
        root.push_back(L'\\');
    if (root.size() > longest_path)
        return {};
    return root;
}

split_name split_entry_name(std::wstring_view name) {
    const std::size_t last = name.find_last_of(L"\\/");
    if (last == std::wstring_view::npos)
        return {std::wstring(), std::wstring(name)};
    return {std::wstring(name.substr(0, last + 1)), std::wstring(name.substr(last + 1))};
}

bool path_within_root(std::wstring_view root, std::wstring_view full_path) {
    if (root.empty() || !is_path_separator(root.back()))
        return false;
    if (full_path.size() < root.size() || any_component(full_path, is_parent))
        return false;
    return full_path.substr(0, root.size()) == root;
}

bool lies_below_root(const std::wstring& root, const std::wstring& path) {
    if (any_component(path, is_device_name))
        return false;
    const std::wstring full_root = full_path_of(root);
    const std::wstring full = full_path_of(root + path);
    return !full_root.empty() && !full.empty() && path_within_root(full_root, full);
}

void ensure_directory(const std::wstring& root, std::wstring_view path) {
    if (!exists(root))
        CreateDirectoryW(root.c_str(), nullptr);
    if (path.empty())
        return;
    const std::size_t last = path.find_last_of(L"\\/");
    if (last != std::wstring_view::npos && last > 0)
        ensure_directory(root, path.substr(0, last));
    const std::wstring joined = root + std::wstring(path);
    if (joined.size() > longest_path || exists(joined) || !lies_below_root(root, std::wstring(path)))
        return;
    CreateDirectoryW(joined.c_str(), nullptr);
}
