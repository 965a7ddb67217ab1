#include "engine/profile/user_profile.h"

#include <cstring>

#include <userenv.h>

#include "win/scoped_handle.h"

std::string user_profile_directory(profile_directory_lookup lookup) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_READ, &token))
        return {};
    const scoped_handle process_token(token);
    char directory[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (!lookup(process_token.get(), directory, &size))
        return {};
    return std::string(directory, strnlen(directory, MAX_PATH));
}

std::string user_profile_directory() {
    return user_profile_directory(GetUserProfileDirectoryA);
}
