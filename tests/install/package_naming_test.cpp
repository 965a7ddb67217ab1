#include <gtest/gtest.h>

#include <windows.h>

#include "engine/install/package_naming.h"

namespace {

TEST(package_file_name, is_the_last_segment_unless_it_would_leave_the_download_folder) {
    ASSERT_EQ(GetACP(), 936u);
    const struct {
        const char* url;
        const char* name;  // null: refused
    } cases[] = {
        {"http://h/pkg/pkg.zip", "pkg.zip"},
        {"http://h/pkg/a?b=c#d", "a?b=c#d"},
        {"http://h", "h"},
        {"http://h/", nullptr},
        {"http://h:8080", nullptr},
        {"http://h/..", nullptr},
        {"http://h/a\\b.zip", nullptr},
        // Judged by characters: D4 5C is one character in code page 936, its trail byte a backslash's.
        {"http://h/\xd4\x5c.zip", "\xd4\x5c.zip"},
        {"http://h/\xd4\x5c\\.zip", nullptr},
        {"http://h/\xd4\x5c:.zip", nullptr},
        // Devices: saving there would write to the device and open it as the archive.
        {"http://h/COM1", nullptr},
        {"http://h/con", nullptr},
        {"http://h/NUL.zip", nullptr},
        {"http://h/CONOUT$", nullptr},
        {"http://h/lpt3.tar.gz", nullptr},
        {"http://h/aux .zip", nullptr},
        {"http://h/console.zip", "console.zip"},
        {"http://h/COM10", "COM10"},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> name = package_file_name(c.url);
        EXPECT_EQ(name.has_value(), c.name != nullptr) << c.url;
        if (name && c.name) {
            EXPECT_EQ(*name, c.name) << c.url;
        }
    }
}

TEST(package_file_name, a_name_holding_a_nul_is_refused) {
    // The system would take it up to the NUL: a device, or another file.
    for (const std::string& url : {std::string("http://h/COM1\0.zip", 18), std::string("http://h/pkg.zip\0.txt", 21),
                                   std::string("http://h/\0", 10)})
        EXPECT_FALSE(package_file_name(url)) << url.substr(0, url.find('\0'));
}

}  // namespace
