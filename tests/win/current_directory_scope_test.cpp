#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "win/current_directory_scope.h"

namespace {

std::wstring current_directory() {
    wchar_t buffer[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, buffer);
    return buffer;
}

std::string temp_path() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    return temp;
}

}  // namespace

TEST(current_directory_scope, the_directory_is_current_inside_the_scope_and_the_previous_one_after) {
    ASSERT_EQ(GetACP(), 936u);
    // The path goes to the ANSI call as it is: "目录" in code page 936.
    const struct {
        const char* name;
        const wchar_t* wide_name;
    } cases[] = {{"scope-plain", L"scope-plain"}, {"scope-\xc4\xbf\xc2\xbc", L"scope-目录"}};
    const std::wstring previous = current_directory();
    for (const auto& c : cases) {
        const std::string directory = temp_path() + c.name;
        CreateDirectoryA(directory.c_str(), nullptr);
        {
            const current_directory_scope scope(directory.c_str());
            EXPECT_TRUE(scope.entered()) << c.name;
            const std::wstring inside = current_directory();
            const std::wstring suffix = std::wstring(L"\\") + c.wide_name;
            ASSERT_GE(inside.size(), suffix.size());
            EXPECT_EQ(inside.substr(inside.size() - suffix.size()), suffix);
        }
        EXPECT_EQ(current_directory(), previous) << c.name;
    }
}

TEST(current_directory_scope, a_directory_that_cannot_be_entered_changes_nothing) {
    const std::string file = temp_path() + "scope-a-file.txt";
    CloseHandle(CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const std::string missing = temp_path() + "scope-missing\\below";
    const std::wstring previous = current_directory();
    for (const std::string& directory : {std::string(), missing, file}) {
        {
            const current_directory_scope scope(directory.c_str());
            EXPECT_FALSE(scope.entered()) << directory;
            EXPECT_EQ(current_directory(), previous) << directory;
        }
        EXPECT_EQ(current_directory(), previous) << directory;
    }
}
