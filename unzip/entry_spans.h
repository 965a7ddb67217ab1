#pragma once

#include <cstdint>
#include <vector>

// A run of bytes in the archive file, from start up to, not including, end;
// never empty.
struct byte_span {
    std::uint64_t start;
    std::uint64_t end;
};

// Where one entry lies: its local header, name, extra field and data.
struct entry_span {
    std::uint64_t entry;  // the entry's index
    byte_span bytes;
};

// One flag per entry below entry_count: whether its span overlaps another
// entry's or the central directory's. No real archive does; an archive that
// inflates the same bytes under many names is a zip bomb. The spans are
// sorted once, so a crafted archive cannot make this quadratic.
std::vector<bool> overlapping_entries(std::vector<entry_span> spans, byte_span directory, std::uint64_t entry_count);
