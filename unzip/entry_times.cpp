#include "unzip/entry_times.h"

namespace {

constexpr std::size_t block_header_size = 4;
constexpr std::size_t smallest_searched_field = 5;
constexpr std::int64_t seconds_from_1601_to_1970 = 11644473600;
constexpr std::int64_t ticks_per_second = 10000000;

std::uint16_t read_u16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int32_t read_i32(const unsigned char* p) {
    const std::uint32_t value = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(value);
}

// Reads the block that begins at `start`: its flags byte, then each flagged
// time in the order write, access, creation.
extended_timestamp read_ut_block(const unsigned char* field, std::size_t length, std::size_t start) {
    extended_timestamp times;
    std::size_t at = start + block_header_size;
    if (at >= length)
        return times;
    const unsigned char flags = field[at++];
    std::optional<std::int32_t>* targets[] = {&times.write_time, &times.access_time, &times.create_time};
    for (int bit = 0; bit < 3; ++bit) {
        if (!(flags & (1u << bit)))
            continue;
        if (length - at < 4)
            break;
        *targets[bit] = read_i32(field + at);
        at += 4;
    }
    return times;
}

}  // namespace

dos_datetime decode_dos_datetime(std::uint16_t dos_date, std::uint16_t dos_time) {
    return dos_datetime{
        static_cast<std::uint16_t>((dos_date >> 9) + 1980), static_cast<std::uint16_t>((dos_date >> 5) & 0x0F),
        static_cast<std::uint16_t>(dos_date & 0x1F),        static_cast<std::uint16_t>(dos_time >> 11),
        static_cast<std::uint16_t>((dos_time >> 5) & 0x3F), static_cast<std::uint16_t>((dos_time & 0x1F) * 2)};
}

extended_timestamp find_extended_timestamp(const unsigned char* field, std::size_t length) {
    if (length < smallest_searched_field)
        return {};
    std::size_t at = 0;
    while (at + block_header_size < length) {
        if (field[at] == 'U' && field[at + 1] == 'T')
            return read_ut_block(field, length, at);
        at += read_u16(field + at + 2) + block_header_size;
    }
    return {};
}

std::uint64_t unix_seconds_to_filetime_ticks(std::int32_t seconds) {
    return static_cast<std::uint64_t>((seconds + seconds_from_1601_to_1970) * ticks_per_second);
}

FILETIME filetime_from_ticks(std::uint64_t ticks) {
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

bool dos_datetime_to_filetime(std::uint16_t dos_date, std::uint16_t dos_time, FILETIME& local_time) {
    const dos_datetime fields = decode_dos_datetime(dos_date, dos_time);
    SYSTEMTIME system_time{};
    system_time.wYear = fields.year;
    system_time.wMonth = fields.month;
    system_time.wDay = fields.day;
    system_time.wHour = fields.hour;
    system_time.wMinute = fields.minute;
    system_time.wSecond = fields.second;
    return SystemTimeToFileTime(&system_time, &local_time) != FALSE;
}
