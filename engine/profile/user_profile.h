#pragma once
// The current user's profile directory, where the crash dump and the
// download folder go.
#include <string>

#include <windows.h>

// A lookup with the signature of GetUserProfileDirectoryA.
using profile_directory_lookup = BOOL(WINAPI*)(HANDLE token, LPSTR directory, LPDWORD size);

// The current user's profile directory in the ANSI code page, read with the
// process token into a buffer of 260 characters (so a longer one fails); the
// empty text when the token cannot be opened or the lookup fails.
std::string user_profile_directory();
// The same through another lookup, which tests give in place of GetUserProfileDirectoryA.
std::string user_profile_directory(profile_directory_lookup lookup);
