#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "engine/crash/dump_text.h"

namespace {

// U+661E in code page 936: its second byte is 0x5C, a backslash on its own.
const std::string trail_backslash_char = "\x95\x5c";

TEST(dump_path, joins_profile_directory_and_program_file_name) {
    // Fatal, because the rows with trail_backslash_char mean something else under a single-byte
    // code page, where 0x5C would be a separator of its own.
    ASSERT_EQ(GetACP(), 936u) << "the tests expect code page 936";
    struct case_ {
        std::string directory, module_path, expected;
    };
    const case_ cases[] = {
        {"C:\\Users\\someone", "C:\\Program Files\\x\\tool.exe", "C:\\Users\\someone\\tool.exe"},
        {"C:\\Users\\someone\\", "C:\\x\\tool.exe", "C:\\Users\\someone\\tool.exe"},
        {"C:\\Users\\someone", "tool.exe", "C:\\Users\\someone\\tool.exe"},
        {"C:\\Users\\someone", "C:\\x\\tool.v2.exe", "C:\\Users\\someone\\tool.v2.exe"},
        {"C:\\Users\\" + trail_backslash_char, "C:\\x\\tool.exe", "C:\\Users\\" + trail_backslash_char + "\\tool.exe"},
        {"C:\\Users\\someone", "C:\\x\\" + trail_backslash_char + ".exe",
         "C:\\Users\\someone\\" + trail_backslash_char + ".exe"},
        {"C:\\Users\\someone", "", "C:\\Users\\someone"},  // an empty name adds no separator
    };
    for (const case_& c : cases)
        EXPECT_EQ(dump_base_path_from(c.directory, c.module_path), c.expected) << c.directory << " + " << c.module_path;
}

TEST(dump_path, program_file_name_is_the_text_after_the_last_backslash) {
    EXPECT_EQ(program_file_name(L"C:\\a\\b\\tool.exe"), L"tool.exe");
    EXPECT_EQ(program_file_name(L"tool.exe"), L"tool.exe");
    EXPECT_EQ(program_file_name(L"C:\\a\\"), L"");
}

// The buffer is read up to its first null, so the formatter must end the text even where it cuts
// it.
std::string message_for(const std::string& path) {
    char text[dump_message_size];
    format_dump_message(path.c_str(), text);
    return text;
}

TEST(dump_message, names_the_dump_path) {
    EXPECT_EQ(message_for("C:\\Users\\someone\\tool.exe.mdmp"),
              "Minidump information has been written to C:\\Users\\someone\\tool.exe.mdmp.\n");
    EXPECT_EQ(message_for(".mdmp"), "Minidump information has been written to .mdmp.\n");
}

TEST(dump_message, is_cut_at_511_characters) {
    const std::string prefix = "Minidump information has been written to ";
    // The prefix has 41 characters, which leaves 468 for the path: 41 + 468 + 2 = 511.
    const std::size_t fitting = 511 - prefix.size() - 2;  // room left for ".\n"
    const std::string exact = message_for(std::string(fitting, 'a'));
    EXPECT_EQ(exact.size(), 511u);
    EXPECT_EQ(exact.substr(509), ".\n");

    // One more character costs just the newline: 41 + 469 + 1 = 511, so the dot is still there.
    const std::string cut = message_for(std::string(fitting + 1, 'a'));
    EXPECT_EQ(cut, prefix + std::string(fitting + 1, 'a') + ".");

    // A profile directory of 259 characters and a long program name.
    const std::string long_path = "C:\\" + std::string(255, 'p') + "\\" + std::string(250, 'n') + ".exe.mdmp";
    // The path has 518 characters, so the cut falls inside it: 470 of them follow the prefix, with
    // no dot or newline.
    EXPECT_EQ(message_for(long_path), (prefix + long_path).substr(0, 511));
}

}  // namespace
