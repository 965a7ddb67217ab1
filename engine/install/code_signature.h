#pragma once
#include <string>

#include <windows.h>

// True when the file carries a valid code signature whose chain is trusted and
// whose signing certificate's simple display name is the expected publisher.
// An empty expected publisher lets no file pass.
bool verify_code_signature(const std::string& path, const std::string& expected_publisher);

// The same for the file open in `handle` (with read access): what is read and
// verified is that handle's file; `path` names it.
bool verify_code_signature(HANDLE handle, const std::string& path, const std::string& expected_publisher);
