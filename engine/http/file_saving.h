#pragma once
#include <string>
#include <string_view>
#include <vector>

// Creates the file (or empties it), writes all the bytes unchanged, piece
// after piece, and closes it. A file that cannot be written whole is deleted;
// one that cannot be created or emptied is left as it is. A path holding a
// NUL names no file: nothing is written.
// The path is narrow text of the thread's ANSI code page.
bool save_whole_file(const std::string& path, const std::vector<std::string_view>& pieces);
