#include <gtest/gtest.h>

#include <windows.h>

#include "engine/install/publisher_name.h"
#include "tests/support/file_signature.h"
#include "tests/support/updater_process.h"

namespace {

// signed-cjk.exe is signed by a certificate of this name (sign_installers.sh),
// signed-nul-cjk.exe by one of this name followed by a NUL and ".evil", and
// signed-nul-latin.exe by one of the tests' publisher followed by the same.
const char* const test_publisher = "Print Service Test Publisher";
const wchar_t* const cjk_name = L"打印服务测试 Publisher 有限公司";
const char* const cjk_name_utf8 = u8"打印服务测试 Publisher 有限公司";
const char* const cjk_name_near_misses[] = {
    u8"打印服务测验 Publisher 有限公司",   // one character
    u8"打印服务测试 publisher 有限公司",   // letter case
    u8"打印服务测试 Publisher 有限公司 ",  // a trailing blank
    // The same name in code page 936 bytes: not UTF-8, so no name.
    "\xB4\xF2\xD3\xA1\xB7\xFE\xCE\xF1\xB2\xE2\xCA\xD4 Publisher \xD3\xD0\xCF\xDE\xB9\xAB\xCB\xBE",
};

std::string installer(const char* name) {
    const std::wstring folder = program_folder();
    return std::string(folder.begin(), folder.end()) + "\\installers\\" + name;
}

TEST(publisher_name, names_the_publisher_only_when_every_character_is_the_same) {
    struct name_case {
        const wchar_t* signer;
        const char* expected;
        bool same;
    };
    const name_case cases[] = {
        {L"Print Service Test Publisher", "Print Service Test Publisher", true},
        {cjk_name, cjk_name_utf8, true},
        {L"\U00020BB7\u91ce\u6d4b\u8bd5", u8"\U00020BB7\u91ce\u6d4b\u8bd5", true},  // beyond the BMP: a surrogate pair
        {L"Print Service Test Publisher", "print service test publisher", false},
        {L"Print Service Test Publisher", "Print Service Test Publisher ", false},
        {L"Print Service Test Publisher", " Print Service Test Publisher", false},
        {L"Print Service Test Publisher", "Print Service Test Publishe", false},
        {L"Caf\u00e9", u8"Cafe\u0301", false},  // no normalisation
        {L"", "", false},
        {L"\uFFFD", "\xFF", false},  // malformed UTF-8 is no name, not the replacement character
    };
    for (const name_case& c : cases)
        EXPECT_EQ(is_expected_publisher(c.signer, c.expected), c.same) << c.expected;
    for (const char* near_miss : cjk_name_near_misses)
        EXPECT_FALSE(is_expected_publisher(cjk_name, near_miss)) << near_miss;
}

TEST(publisher_name, a_cjk_certificate_names_its_publisher_given_in_utf8) {
    EXPECT_TRUE(verify_file_signature(installer("signed-cjk.exe"), cjk_name_utf8));
    EXPECT_FALSE(verify_file_signature(installer("signed-expected.exe"), cjk_name_utf8));
}

TEST(publisher_name, a_cjk_certificate_refuses_near_names) {
    for (const char* near_miss : cjk_name_near_misses)
        EXPECT_FALSE(verify_file_signature(installer("signed-cjk.exe"), near_miss)) << near_miss;
}

TEST(publisher_name, a_certificate_name_holding_a_nul_never_names_the_publisher) {
    const struct {
        const char* installer;
        std::string publisher;
    } cases[] = {{"signed-nul-latin.exe", test_publisher}, {"signed-nul-cjk.exe", cjk_name_utf8}};
    for (const auto& c : cases) {
        EXPECT_FALSE(verify_file_signature(installer(c.installer), c.publisher)) << c.installer;
        // The signature itself is sound, and its whole name, the NUL and what follows it included, is read.
        EXPECT_TRUE(verify_file_signature(installer(c.installer), c.publisher + std::string(1, '\0') + ".evil"))
            << c.installer;
    }
}

// This program runs twice (CMakeLists.txt): under code page 936 like every
// test and under 1252; each run makes sure that it got its page.
TEST(code_page_936, is_the_ansi_code_page) {
    EXPECT_EQ(GetACP(), 936u);
}

TEST(code_page_1252, is_the_ansi_code_page) {
    EXPECT_EQ(GetACP(), 1252u);
}

}  // namespace
