#include <gtest/gtest.h>

#include "engine/install/installer_naming.h"

namespace {

TEST(installer_naming, refuses_versions_that_change_the_path_or_command_line) {
    EXPECT_TRUE(installer_version_allowed("2.1"));
    EXPECT_TRUE(installer_version_allowed("1.0 beta \xD6\xD0"));
    for (const char* refused : {"", "..\\x", "a/b", "c:", "*", "?", "\"", "<", ">", "|", "a\tb", "\x1F"})
        EXPECT_FALSE(installer_version_allowed(refused)) << refused;
    EXPECT_EQ(installer_file_path("C:\\users\\me\\qlm", "2.1"), "C:\\users\\me\\qlm\\setup-2.1.exe");
    EXPECT_EQ(installer_command_line("C:\\a b\\setup-2.1.exe"),
              "\"C:\\a b\\setup-2.1.exe\" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART");
}

}  // namespace
