#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "engine/profile/user_profile.h"

namespace {

std::string fake_profile;
DWORD offered_size = 0;

// Acts as GetUserProfileDirectoryA does on a buffer too small for the path.
BOOL WINAPI fake_profile_lookup(HANDLE, LPSTR directory, LPDWORD size) {
    offered_size = *size;
    const DWORD needed = static_cast<DWORD>(fake_profile.size() + 1);
    if (*size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(directory, fake_profile.c_str(), needed);
    return TRUE;
}

}  // namespace

TEST(user_profile, a_profile_directory_of_260_characters_or_more_gives_none) {
    fake_profile = "C:\\" + std::string(256, 'p');  // 259 characters and the terminator fit
    EXPECT_EQ(user_profile_directory(fake_profile_lookup), fake_profile);
    EXPECT_EQ(offered_size, 260u);
    fake_profile += "p";
    EXPECT_EQ(user_profile_directory(fake_profile_lookup), "");
    fake_profile += std::string(100, 'p');
    EXPECT_EQ(user_profile_directory(fake_profile_lookup), "");
}
