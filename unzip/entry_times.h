#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>

// The calendar fields of a DOS date and time, exactly as the bits give them;
// they need not form a valid date.
struct dos_datetime {
    std::uint16_t year;
    std::uint16_t month;
    std::uint16_t day;
    std::uint16_t hour;
    std::uint16_t minute;
    std::uint16_t second;
};

dos_datetime decode_dos_datetime(std::uint16_t dos_date, std::uint16_t dos_time);

// The times of an extended-timestamp ("UT") block, in seconds since
// 1970-01-01 00:00 UTC; a time is empty when its flag is clear or its four
// bytes do not lie in the field.
struct extended_timestamp {
    std::optional<std::int32_t> write_time;
    std::optional<std::int32_t> access_time;
    std::optional<std::int32_t> create_time;
};

// Searches a local extra field for its first "UT" block. Fields shorter than
// 5 bytes are not searched. Reads nothing outside [field, field + length).
extended_timestamp find_extended_timestamp(const unsigned char* field, std::size_t length);

// Unix seconds as FILETIME ticks (100 ns since 1601-01-01 UTC).
std::uint64_t unix_seconds_to_filetime_ticks(std::int32_t seconds);

FILETIME filetime_from_ticks(std::uint64_t ticks);

// The DOS date and time as a FILETIME that stands for local time; false when
// they are no valid calendar value.
bool dos_datetime_to_filetime(std::uint16_t dos_date, std::uint16_t dos_time, FILETIME& local_time);
