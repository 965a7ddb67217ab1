#pragma once

#include <cstdint>

// Windows file attributes of an entry, from the host system (the high byte of
// "version made by") and the external attributes of its central record.
std::uint32_t entry_attributes(std::uint8_t host_system, std::uint32_t external_attributes);
