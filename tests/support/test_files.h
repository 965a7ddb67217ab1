#pragma once
// Small helpers for tests that serve and compare files.
#include <string>

// The file's bytes; empty when it cannot be read.
std::string read_file(const std::string& path);

// Creates or empties the file and writes the bytes; false when that fails.
bool write_whole_file(const std::string& path, const std::string& bytes);

// A file made at build time beside the test programs, e.g. "installers\\unsigned.exe".
std::string build_fixture(const std::string& relative_path);

// A 200 response with a Content-Length body.
std::string http_ok(const std::string& body);
