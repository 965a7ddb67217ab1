#include <gtest/gtest.h>

#include "check_interval.h"
#include "installer_naming.h"
#include "package_info.h"

namespace {

TEST(package_offer, needs_both_members_as_texts) {
    const struct {
        const char* body;
        bool offered;
        const char* version;
        const char* download;
    } cases[] = {
        {"{\"version\":\"2.1\",\"download\":\"http://h/s.exe\",\"x\":1}", true, "2.1", "http://h/s.exe"},
        {"{\"version\":null,\"download\":true}", true, "", "true"},
        {"{\"version\":\"2.1\"}", false, "", ""},
        {"[\"version\",\"download\"]", false, "", ""},
        {"{\"version\":2.1,\"download\":\"d\"}", false, "", ""},
        {"{\"version\":\"2.1\",\"download\":[]}", false, "", ""},
        {"{\"version\":\"2.1\",\"download\":{}}", false, "", ""},
        {"", false, "", ""},
        {"<html>404</html>", false, "", ""},
        {"{\"version\":\"2.1\",\"download\":\"d\"", true, "2.1", "d"}, // broken off after both members
    };
    for (const auto& c : cases) {
        const std::optional<package_offer> offer = read_package_offer(c.body);
        ASSERT_EQ(offer.has_value(), c.offered) << c.body;
        if (offer) {
            EXPECT_EQ(offer->version, c.version) << c.body;
            EXPECT_EQ(offer->download, c.download) << c.body;
        }
    }
}

TEST(check_interval, timeouts_are_never_zero) {
    const std::uint32_t minute = 60000;
    EXPECT_EQ(interval_timeout_ms(3, minute), 180000u);
    EXPECT_EQ(interval_timeout_ms(0, minute), 0xFFFFFFFFu);
    EXPECT_EQ(interval_timeout_ms(-5, minute), 0xFFFFFFFFu);
    EXPECT_EQ(interval_timeout_ms(71582, minute), 71582u * 60000u);
    EXPECT_EQ(interval_timeout_ms(71583, minute), 71582u * 60000u);
    EXPECT_EQ(interval_timeout_ms(2147483647, minute), 71582u * 60000u);
    EXPECT_EQ(interval_timeout_ms(5, 10), 50u);
    EXPECT_EQ(interval_timeout_ms(1, 0), 1u);
    EXPECT_LT(interval_timeout_ms(71582, 0xFFFFFFFFu), 0xFFFFFFFFu);
}

TEST(installer_naming, refuses_versions_that_change_the_path_or_command_line) {
    EXPECT_TRUE(installer_version_allowed("2.1"));
    EXPECT_TRUE(installer_version_allowed("1.0 beta \xD6\xD0"));
    for (const char* refused : {"", "..\\x", "a/b", "c:", "*", "?", "\"", "<", ">", "|", "a\tb", "\x1F"})
        EXPECT_FALSE(installer_version_allowed(refused)) << refused;
    EXPECT_EQ(installer_file_path("C:\\users\\me\\qlm", "2.1"), "C:\\users\\me\\qlm\\setup-2.1.exe");
    EXPECT_EQ(installer_command_line("C:\\a b\\setup-2.1.exe"),
              "\"C:\\a b\\setup-2.1.exe\" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART");
}

} // namespace
