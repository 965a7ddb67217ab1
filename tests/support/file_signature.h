#pragma once
// The code-signature verification of a file given by its path, as the
// install verifies the installer it holds open. For the test programs that
// link the engine.
#include <string>

#include <windows.h>

#include "engine/install/code_signature.h"
#include "win/scoped_handle.h"

// False also when the file cannot be opened.
inline bool verify_file_signature(const std::string& path, const std::string& expected_publisher) {
    const scoped_file_handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
    return file && verify_code_signature(file.get(), path, expected_publisher);
}
