#pragma once

#include <cstdint>

class zip_reader;

// What callers of the archive calls hold; its fields are ours alone.
struct zip_handle {
    static constexpr std::uint32_t reader_kind = 1;

    std::uint32_t kind;
    zip_reader* reader;  // owned
};
