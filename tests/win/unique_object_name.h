#pragma once
// Names of kernel objects that no other test, and no other run, shares:
// named objects are seen by every process of the Wine prefix.
#include <cstring>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

inline std::wstring unique_object_name(const wchar_t* what) {
    const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return L"win_test_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::wstring(test, test + strlen(test)) +
           L"_" + what;
}
