// The real download folder, in the Wine prefix's profile directory, which the
// install and setup tests share.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "atl/atl_conversion.h"
#include "engine/http/download_folder.h"
#include "engine/profile/user_profile.h"

namespace fs = std::filesystem;

TEST(download_folder, the_real_one_lies_in_the_profile_directory) {
    // The folder stays afterwards, as the updater leaves it: removing it could
    // pull it away from another test that has just been given its path.
    const std::string profile = user_profile_directory();
    ASSERT_FALSE(profile.empty());
    EXPECT_EQ(get_download_folder(), profile + "\\qlm");
    EXPECT_TRUE(fs::is_directory(fs::path(widen_ansi(profile, CP_ACP)) / L"qlm"));
    EXPECT_EQ(get_download_folder(), profile + "\\qlm");
}
