#pragma once

#include <windows.h>

#include <cstdint>

// Room for a name or path, terminator included.
constexpr std::size_t zip_path_capacity = 260;

// One entry of an archive as the caller sees it: a name that is safe to join to
// the extraction root, Windows attributes and UTC file times.
struct zip_entry {
    std::int32_t index;  // after a request for index -1: the number of entries
    wchar_t name[zip_path_capacity];
    std::uint32_t attributes;
    FILETIME access_time;
    FILETIME create_time;
    FILETIME write_time;
    std::uint32_t compressed_size;
    std::uint32_t uncompressed_size;
};
