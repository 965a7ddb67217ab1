#pragma once
#include <string>

// The contents of a JSON string, byte for byte: quotation mark and backslash
// escaped, \b \f \n \r \t, other bytes below 0x20 as \u00XX in upper-case hex,
// every other byte (0x80 to 0xFF included) unchanged.
std::string escape_json_bytes(const std::string& text);
