#include "unzip/entry_attributes.h"

namespace {

constexpr std::uint32_t read_only = 0x01;
constexpr std::uint32_t hidden = 0x02;
constexpr std::uint32_t system_file = 0x04;
constexpr std::uint32_t directory = 0x10;
constexpr std::uint32_t archive = 0x20;

// Hosts whose external attributes hold DOS attributes in the low byte: MS-DOS,
// Macintosh, NTFS and VFAT. Host 10 (TOPS-20) is not one of them.
bool keeps_dos_attributes(std::uint8_t host) {
    return host == 0 || host == 7 || host == 11 || host == 14;
}

}  // namespace

std::uint32_t entry_attributes(std::uint8_t host_system, std::uint32_t external_attributes) {
    if (keeps_dos_attributes(host_system))
        return external_attributes & (read_only | hidden | system_file | directory | archive);

    // The high 16 bits hold a Unix mode: bit 23 is the owner's write
    // permission, bit 30 the directory type bit.
    std::uint32_t attributes = archive;
    if (external_attributes & (1u << 30))
        attributes |= directory;
    if (!(external_attributes & (1u << 23)))
        attributes |= read_only;
    return attributes;
}

bool existing_file_blocks_replacement(std::uint32_t existing_attributes, std::uint32_t entry_attributes) {
    if (existing_attributes & read_only)
        return true;
    const std::uint32_t kept_only_by_existing = existing_attributes & ~entry_attributes;
    return (kept_only_by_existing & (hidden | system_file)) != 0;
}
