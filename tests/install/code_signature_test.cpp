#include <gtest/gtest.h>

#include <fstream>

#include "engine/install/code_signature.h"
#include "tests/support/file_signature.h"
#include "tests/support/test_files.h"
#include "tests/support/updater_process.h"
#include "win/scoped_handle.h"

namespace {

const char* const test_publisher = "Print Service Test Publisher";

std::string installer(const char* name) {
    const std::wstring folder = program_folder();
    return std::string(folder.begin(), folder.end()) + "\\installers\\" + name;
}

TEST(code_signature, names_the_expected_publisher) {
    EXPECT_TRUE(verify_file_signature(installer("signed-expected.exe"), test_publisher));
}

TEST(code_signature, refuses_other_publishers_unsigned_files_and_an_empty_setting) {
    EXPECT_FALSE(verify_file_signature(installer("signed-other.exe"), test_publisher));
    EXPECT_FALSE(verify_file_signature(installer("unsigned.exe"), test_publisher));
    EXPECT_FALSE(verify_file_signature(installer("signed-expected.exe"), ""));
    EXPECT_FALSE(verify_file_signature(installer("missing.exe"), test_publisher));
}

TEST(code_signature, verifies_the_file_open_in_the_handle_not_the_one_its_path_names) {
    const auto open = [](const std::string& path) {
        return scoped_file_handle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    const scoped_file_handle signed_file = open(installer("signed-expected.exe"));
    const scoped_file_handle unsigned_file = open(installer("unsigned.exe"));
    ASSERT_TRUE(signed_file && unsigned_file);
    EXPECT_TRUE(verify_code_signature(signed_file.get(), installer("unsigned.exe"), test_publisher));
    EXPECT_FALSE(verify_code_signature(unsigned_file.get(), installer("signed-expected.exe"), test_publisher));
}

TEST(code_signature, refuses_a_signed_file_altered_afterwards) {
    const std::string original = installer("signed-expected.exe");
    const std::string altered = installer("altered.exe");
    std::string bytes = read_file(original);
    bytes[bytes.size() / 3] ^= 0x5A;
    std::ofstream(altered, std::ios::binary) << bytes;
    EXPECT_FALSE(verify_file_signature(altered, test_publisher));
    std::remove(altered.c_str());
}

}  // namespace
