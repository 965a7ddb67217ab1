#include <gtest/gtest.h>

#include <ostream>

#include "engine/startup/command_line.h"

namespace {

struct command_line_case {
    std::vector<std::string> arguments;
    std::string tab;
    std::int32_t port;
    std::string owner;
    std::string version;
};

void PrintTo(const command_line_case& c, std::ostream* out) {
    for (const std::string& argument : c.arguments)
        *out << argument << ' ';
}

class command_line_table : public ::testing::TestWithParam<command_line_case> {};

TEST_P(command_line_table, gives_the_settings) {
    const command_line_case& c = GetParam();
    const command_line_settings settings = parse_command_line(c.arguments);
    EXPECT_EQ(settings.tab, c.tab);
    EXPECT_EQ(settings.port, c.port);
    EXPECT_EQ(settings.owner, c.owner);
    EXPECT_EQ(settings.version, c.version);
}

INSTANTIATE_TEST_SUITE_P(
    cases, command_line_table,
    ::testing::Values(command_line_case{{}, "", 0, "none", ""}, command_line_case{{"-port:8080"}, "", 8080, "none", ""},
                      command_line_case{{"-port: 8080"}, "", 8080, "none", ""},
                      command_line_case{{"-port:8080x"}, "", 8080, "none", ""},
                      command_line_case{{"-port:x"}, "", 0, "none", ""},
                      command_line_case{{"-port:"}, "", 0, "none", ""}, command_line_case{{"-port"}, "", 0, "none", ""},
                      command_line_case{{"-port:99999999999"}, "", 2147483647, "none", ""},
                      command_line_case{{"-port:-99999999999"}, "", -2147483647 - 1, "none", ""},
                      command_line_case{{"-port:-5"}, "", -5, "none", ""},
                      command_line_case{{"-portal:1"}, "", 1, "none", ""},
                      command_line_case{{"-tab:a:b"}, "a:b", 0, "none", ""},
                      command_line_case{{"-tab:x", "-tab:"}, "", 0, "none", ""},
                      command_line_case{{"-tab:x", "-tab"}, "", 0, "none", ""},
                      command_line_case{{"-TAB:x", "/tab:x", "--tab:x", "tab:x"}, "", 0, "none", ""},
                      command_line_case{{"-tabs:x"}, "x", 0, "none", ""},
                      command_line_case{{"-owner:a", "-port:1", "-owner:b"}, "", 1, "b", ""},
                      command_line_case{{"-owner:a", "-owner"}, "", 0, "", ""},
                      command_line_case{{"-version:1.2\"\\3", "-tab:t"}, "t", 0, "none", "1.2\"\\3"}));

TEST(command_line, converts_arguments_with_the_thread_code_page) {
    // "中" is D6 D0 in code page 936.
    const wchar_t* argv[] = {L"updater.exe", L"-tab:\u4e2d", L"-port:7"};
    const std::vector<std::string> arguments = narrow_arguments(3, argv);
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[0], "-tab:\xD6\xD0");
    EXPECT_EQ(arguments[1], "-port:7");
}

}  // namespace
