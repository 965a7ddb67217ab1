#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "atl/atl_conversion.h"
#include "engine/http/download_folder.h"
#include "engine/http/file_saving.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder of the test's own in the temporary directory, removed afterwards.
class scratch_folder {
public:
    scratch_folder() {
        static int count = 0;
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        m_path = fs::path(temp) /
                 (L"download_folder_test_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++count));
        fs::create_directories(m_path);
    }
    ~scratch_folder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }
    std::string ansi() const { return narrow_wide(m_path.native(), CP_ACP); }

private:
    fs::path m_path;
};

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(download_folder, is_created_with_missing_parents_and_returned) {
    scratch_folder scratch;
    const std::string profile = scratch.ansi() + "\\profile\\nested";
    EXPECT_EQ(download_folder_in(profile), profile + "\\qlm");
    EXPECT_TRUE(fs::is_directory(scratch.path() / L"profile" / L"nested" / L"qlm"));
}

TEST(download_folder, an_existing_folder_is_returned_as_it_is) {
    scratch_folder scratch;
    fs::create_directory(scratch.path() / L"qlm");
    write_file(scratch.path() / L"qlm" / L"setup-1.2.exe", "kept");
    EXPECT_EQ(download_folder_in(scratch.ansi()), scratch.ansi() + "\\qlm");
    EXPECT_EQ(download_folder_in(scratch.ansi()), scratch.ansi() + "\\qlm");
    EXPECT_EQ(read_file(scratch.path() / L"qlm" / L"setup-1.2.exe"), "kept");
}

TEST(download_folder, a_file_named_qlm_is_returned_and_nothing_is_created) {
    scratch_folder scratch;
    write_file(scratch.path() / L"qlm", "a file");
    EXPECT_EQ(download_folder_in(scratch.ansi()), scratch.ansi() + "\\qlm");
    EXPECT_TRUE(fs::is_regular_file(scratch.path() / L"qlm"));
    EXPECT_EQ(read_file(scratch.path() / L"qlm"), "a file");
}

TEST(download_folder, is_empty_when_it_cannot_be_created) {
    scratch_folder scratch;
    write_file(scratch.path() / L"profile", "a file where the profile folder should be");
    EXPECT_EQ(download_folder_in(scratch.ansi() + "\\profile"), "");
    EXPECT_TRUE(fs::is_regular_file(scratch.path() / L"profile"));
    EXPECT_EQ(download_folder_in(""), "");
}

TEST(download_folder, a_profile_path_in_the_ansi_code_page_names_the_right_folder) {
    ASSERT_EQ(GetACP(), 936u);
    scratch_folder scratch;
    const std::string profile = scratch.ansi() + "\\" + narrow_wide(L"用户资料", 936);
    EXPECT_EQ(download_folder_in(profile), profile + "\\qlm");
    EXPECT_TRUE(fs::is_directory(scratch.path() / L"用户资料" / L"qlm"));
}

TEST(file_saving, writes_every_piece_in_order_over_an_older_file) {
    const scratch_folder folder;
    const fs::path file = folder.path() / L"package.zip";
    write_file(file, std::string(100, 'o'));
    const std::string first(70000, 'a');
    ASSERT_TRUE(save_whole_file(narrow_wide(file.native(), CP_ACP), {first, "", "bc", std::string(1, '\0')}));
    EXPECT_EQ(read_file(file), first + "bc" + std::string(1, '\0'));
    ASSERT_TRUE(save_whole_file(narrow_wide(file.native(), CP_ACP), std::vector<std::string_view>{}));
    EXPECT_EQ(read_file(file), "");
}

TEST(file_saving, a_path_holding_a_nul_writes_nothing) {
    const scratch_folder folder;
    const fs::path file = folder.path() / L"package.zip";
    write_file(file, "older");
    const std::string cut_short = narrow_wide(file.native(), CP_ACP) + std::string(1, '\0') + ".evil";
    EXPECT_FALSE(save_whole_file(cut_short, {"new"}));
    EXPECT_EQ(read_file(file), "older") << "the file the system would take the path for";
}
