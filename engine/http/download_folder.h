#pragma once
#include <filesystem>
#include <string>

#include <windows.h>
#include <userenv.h>

// The download folder's name inside the user's profile directory: "qlm".
std::filesystem::path download_folder_name();

// A lookup with the signature of GetUserProfileDirectoryA.
using profile_directory_lookup = BOOL(WINAPI*)(HANDLE token, LPSTR directory, LPDWORD size);

// The current user's profile directory in the ANSI code page, read with the
// process token into a buffer of 260 characters (so a longer one fails); the
// empty text when the token cannot be opened or the lookup fails.
std::string user_profile_directory(profile_directory_lookup lookup = GetUserProfileDirectoryA);

// profile_directory\qlm. Created with any missing parent when nothing is
// there; what is there already, folder or file, is left as it is. The empty
// text when the creation fails or the state of the path cannot be told.
std::string download_folder_in(const std::string& profile_directory);

// The download folder in the user's profile directory, created when missing;
// the empty text when there is none. Throws nothing.
std::string get_download_folder();
