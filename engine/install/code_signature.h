#pragma once
#include <string>

#include <windows.h>

// True when the file open in `handle` (with read access) carries a valid code
// signature whose chain is trusted and whose signing certificate's simple
// display name is the expected publisher. What is read and verified is that
// handle's file; `path` names it. An empty expected publisher lets no file pass.
bool verify_code_signature(HANDLE handle, const std::string& path, const std::string& expected_publisher);
