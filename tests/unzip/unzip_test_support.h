#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A zip archive written by make_fixtures.py beside the test program.
std::wstring fixture_path(const std::wstring& name);

// The index of the entry that make_fixtures.py wrote into `archive` under
// `raw_name` (its bytes as stored); throws when there is none.
std::int32_t fixture_entry(const std::wstring& archive, std::string_view raw_name);

// How many entries make_fixtures.py wrote into `archive`.
std::int32_t fixture_entry_count(const std::wstring& archive);

// A fresh folder under the temporary directory, removed with everything in it
// (read-only files included) when the object goes.
class temp_folder {
public:
    temp_folder();
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;

    // The folder's path, ending in a backslash.
    const std::wstring& path() const { return folder; }

private:
    std::wstring folder;
};

// Makes a directory current for the guard's lifetime.
class current_directory_guard {
public:
    explicit current_directory_guard(const std::wstring& directory);
    ~current_directory_guard();
    current_directory_guard(const current_directory_guard&) = delete;
    current_directory_guard& operator=(const current_directory_guard&) = delete;

private:
    std::wstring previous;
};

bool path_exists(const std::wstring& path);
std::string read_whole_file(const std::wstring& path);
void write_whole_file(const std::wstring& path, const std::string& content);
void make_directories(const std::wstring& path);

// Every file and folder below `folder`, as paths relative to it with backslashes.
std::vector<std::wstring> list_tree(const std::wstring& folder);

std::uint64_t ticks_of(const FILETIME& time);
FILETIME file_write_time(const std::wstring& path);

// The UTC FILETIME that get_zip_entry gives for a DOS date and time.
std::uint64_t dos_ticks_utc(std::uint16_t dos_date, std::uint16_t dos_time);
