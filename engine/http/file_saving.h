#pragma once
#include <string>

// Creates the file (or empties it), writes all the bytes unchanged and closes
// it; a file that cannot be written whole is deleted. The path is narrow text
// of the thread's ANSI code page.
bool save_whole_file(const std::string& path, const std::string& bytes);
