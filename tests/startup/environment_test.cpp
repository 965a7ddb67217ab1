#include <gtest/gtest.h>

#include <windows.h>

TEST(environment, ansi_code_page_is_936) {
    // The built-in status texts are code page 936: a wrong test environment must fail loudly.
    EXPECT_EQ(GetACP(), 936u);
}
