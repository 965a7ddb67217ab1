#pragma once
#include <string>

// True when the file carries a valid code signature whose chain is trusted and
// whose signing certificate's simple display name is the expected publisher.
// An empty expected publisher lets no file pass.
bool verify_code_signature(const std::string& path, const std::string& expected_publisher);
