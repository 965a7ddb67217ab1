#pragma once
#include <filesystem>
#include <string>

// The download folder's name inside the user's profile directory: "qlm".
std::filesystem::path download_folder_name();

// profile_directory\qlm. Created with any missing parent when nothing is
// there; what is there already, folder or file, is left as it is. The empty
// text when the creation fails or the state of the path cannot be told.
std::string download_folder_in(const std::string& profile_directory);

// The download folder in the user's profile directory, created when missing;
// the empty text when there is none. Throws nothing.
std::string get_download_folder();
