#pragma once
#include <string>

// True when the signing certificate's simple display name (UTF-16) is exactly
// the expected publisher (UTF-8): every character, letter case and blank
// counts, and the machine's ANSI code page plays no part. An empty or
// malformed expected publisher names no one.
bool is_expected_publisher(const std::wstring& signer_name, const std::string& expected_publisher);
