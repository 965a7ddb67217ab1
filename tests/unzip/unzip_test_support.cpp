#include "tests/unzip/unzip_test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "win/scoped_handle.h"

namespace fs = std::filesystem;

std::wstring fixture_path(const std::wstring& name) {
    wchar_t module[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    const fs::path folder = fs::path(std::wstring(module, length)).parent_path();
    return (folder / L"unzip_fixtures" / name).wstring();
}

namespace {

// The raw names of an archive's entries in the order of its central directory.
std::vector<std::string> fixture_entry_names(const std::wstring& archive) {
    const std::wstring list = fixture_path(archive + L".names");
    if (!path_exists(list))
        throw std::runtime_error("no list of entry names beside the fixture");
    std::vector<std::string> names;
    std::string line;
    std::istringstream lines(read_whole_file(list));
    while (std::getline(lines, line))
        names.push_back(line);
    return names;
}

}  // namespace

std::int32_t fixture_entry(const std::wstring& archive, std::string_view raw_name) {
    const std::vector<std::string> names = fixture_entry_names(archive);
    const auto found = std::find(names.begin(), names.end(), raw_name);
    if (found == names.end())
        throw std::runtime_error("the fixture has no entry named " + std::string(raw_name));
    return static_cast<std::int32_t>(found - names.begin());
}

std::int32_t fixture_entry_count(const std::wstring& archive) {
    return static_cast<std::int32_t>(fixture_entry_names(archive).size());
}

temp_folder::temp_folder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    for (unsigned attempt = GetTickCount();; ++attempt) {
        folder = std::wstring(temp) + L"unzip-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(attempt) + L"\\";
        if (CreateDirectoryW(folder.c_str(), nullptr))
            return;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("cannot make a temporary folder");
    }
}

temp_folder::~temp_folder() {
    std::error_code ignored;
    for (const auto& item : fs::recursive_directory_iterator(folder, ignored))
        SetFileAttributesW(item.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(folder, ignored);
}

current_directory_guard::current_directory_guard(const std::wstring& directory) {
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    previous = current;
    if (!SetCurrentDirectoryW(directory.c_str()))
        throw std::runtime_error("cannot change the current directory");
}

current_directory_guard::~current_directory_guard() {
    SetCurrentDirectoryW(previous.c_str());
}

bool path_exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string read_whole_file(const std::wstring& path) {
    std::ifstream in(fs::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_whole_file(const std::wstring& path, const std::string& content) {
    std::ofstream out(fs::path(path), std::ios::binary);
    out << content;
}

void make_directories(const std::wstring& path) {
    fs::create_directories(fs::path(path));
}

std::vector<std::wstring> list_tree(const std::wstring& folder) {
    std::vector<std::wstring> items;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        items.push_back(item.path().lexically_relative(folder).make_preferred().wstring());
    return items;
}

std::uint64_t ticks_of(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME file_write_time(const std::wstring& path) {
    FILETIME write{};
    const scoped_file_handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, 0, nullptr));
    if (file)
        GetFileTime(file.get(), nullptr, nullptr, &write);
    return write;
}

std::uint64_t dos_ticks_utc(std::uint16_t dos_date, std::uint16_t dos_time) {
    FILETIME local{};
    FILETIME utc{};
    DosDateTimeToFileTime(dos_date, dos_time, &local);
    LocalFileTimeToFileTime(&local, &utc);
    return ticks_of(utc);
}
