#pragma once

#include <cstdint>

// Windows file attributes of an entry, from the host system (the high byte of
// "version made by") and the external attributes of its central record.
std::uint32_t entry_attributes(std::uint8_t host_system, std::uint32_t external_attributes);

// Whether an existing file keeps an entry from replacing it, as Windows refuses
// CREATE_ALWAYS: the file is read-only, or hidden or system while the entry is not.
bool existing_file_blocks_replacement(std::uint32_t existing_attributes, std::uint32_t entry_attributes);
