#pragma once

#include <cstdint>

// Result codes of the archive calls; 0 is success.
enum class zip_result : std::int32_t {
    ok = 0,
    cannot_open = 0x200,
    write_failed = 0x400,
    corrupt_archive = 0x700,
    read_failed = 0x800,
    bad_password = 0x1000,
    bad_argument = 0x10000,
    wrong_handle_kind = 0x80000,
    already_open = 0x1000000,
    inflate_failed = 0x5000000,
};
