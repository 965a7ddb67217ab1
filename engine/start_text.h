#pragma once
#include <string>

// {"version":"...","owner":"..."} with each byte escaped so that the JSON
// reader gives both settings back byte for byte, double-byte characters included.
std::string build_start_text(const std::string& version, const std::string& owner);

