#include "tests/unzip/unzip_test_support.h"

#include "unzip/zip_archive.h"
#include "unzip/zip_handle.h"
#include "unzip/zip_reader.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t code(zip_result result) {
    return static_cast<std::int32_t>(result);
}

TEST(unzip_archive_handle, tests_run_in_code_page_936) {
    EXPECT_EQ(GetACP(), 936u);
}

TEST(unzip_archive_handle, opens_lists_and_closes) {
    temp_folder root;
    current_directory_guard in_root(root.path());
    zip_handle* handle = open_zip_archive(fixture_path(L"content.zip").c_str());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(zip_last_error, 0);
    zip_entry entry{};
    EXPECT_EQ(get_zip_entry(handle, -1, &entry), zip_result::ok);
    EXPECT_EQ(entry.index, fixture_entry_count(L"content.zip"));
    EXPECT_EQ(close_zip_archive(handle), zip_result::ok);
    EXPECT_EQ(zip_last_error, 0);
}

TEST(unzip_archive_handle, missing_archive_gives_no_handle_and_nothing_to_extract) {
    temp_folder root;
    current_directory_guard in_root(root.path());
    zip_handle* handle = open_zip_archive((root.path() + L"missing.zip").c_str());
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(zip_last_error, code(zip_result::cannot_open));

    zip_entry entry{};
    entry.index = 0;
    EXPECT_EQ(get_zip_entry(handle, -1, &entry), zip_result::bad_argument);
    EXPECT_EQ(zip_last_error, code(zip_result::bad_argument));
    EXPECT_EQ(entry.index, 0);
    EXPECT_EQ(extract_zip_entry(handle, 0, L"x"), zip_result::bad_argument);
    EXPECT_EQ(close_zip_archive(handle), zip_result::bad_argument);
    EXPECT_EQ(zip_last_error, code(zip_result::bad_argument));
}

TEST(unzip_archive_handle, text_file_is_refused_and_left_closed) {
    temp_folder root;
    current_directory_guard in_root(root.path());
    const std::wstring text = root.path() + L"notes.txt";
    write_whole_file(text, "this is not a zip archive, only a few words of text\r\n");
    EXPECT_EQ(open_zip_archive(text.c_str()), nullptr);
    EXPECT_EQ(zip_last_error, code(zip_result::cannot_open));
    EXPECT_TRUE(DeleteFileW(text.c_str())) << GetLastError();
}

TEST(unzip_archive_handle, archive_without_entries_has_count_zero) {
    temp_folder root;
    current_directory_guard in_root(root.path());
    // minizip 1.1 takes an end record at offset 0 for a missing one, so the
    // bare 22-byte empty archive is refused; the caller's count stays 0.
    EXPECT_EQ(open_zip_archive(fixture_path(L"empty.zip").c_str()), nullptr);
    EXPECT_EQ(zip_last_error, code(zip_result::cannot_open));

    zip_handle* handle = open_zip_archive(fixture_path(L"empty-after-stub.zip").c_str());
    ASSERT_NE(handle, nullptr);
    zip_entry entry{};
    entry.index = 77;
    EXPECT_EQ(get_zip_entry(handle, -1, &entry), zip_result::ok);
    EXPECT_EQ(entry.index, 0);
    EXPECT_EQ(get_zip_entry(handle, 0, &entry), zip_result::bad_argument);
    EXPECT_EQ(close_zip_archive(handle), zip_result::ok);
}

TEST(unzip_archive_handle, handle_of_another_kind_is_refused_by_every_call) {
    zip_reader reader;
    zip_handle foreign{2, &reader};
    zip_entry entry{};
    entry.index = 5;
    EXPECT_EQ(get_zip_entry(&foreign, -1, &entry), zip_result::wrong_handle_kind);
    EXPECT_EQ(zip_last_error, code(zip_result::wrong_handle_kind));
    EXPECT_EQ(entry.index, 5);
    EXPECT_EQ(extract_zip_entry(&foreign, 0, L"x"), zip_result::wrong_handle_kind);
    EXPECT_EQ(close_zip_archive(&foreign), zip_result::wrong_handle_kind);
    // Still ours: close freed nothing.
    EXPECT_EQ(foreign.kind, 2u);
    EXPECT_EQ(foreign.reader, &reader);
}

TEST(unzip_archive_handle, second_open_of_a_reader_keeps_its_archive_and_root) {
    temp_folder first;
    temp_folder second;
    zip_reader reader;
    {
        current_directory_guard in_first(first.path());
        ASSERT_EQ(reader.open_file(fixture_path(L"content.zip").c_str()), zip_result::ok);
    }
    current_directory_guard in_second(second.path());
    EXPECT_EQ(reader.open_file(fixture_path(L"names.zip").c_str()), zip_result::already_open);
    EXPECT_EQ(std::wstring(reader.extraction_root()), first.path());
    zip_entry entry{};
    ASSERT_EQ(reader.get_entry(-1, entry), zip_result::ok);
    EXPECT_EQ(entry.index, fixture_entry_count(L"content.zip"));
    EXPECT_EQ(reader.close(), zip_result::ok);
    EXPECT_EQ(reader.close(), zip_result::ok);
}

TEST(unzip_archive_handle, root_is_the_current_directory_with_a_separator) {
    temp_folder folder;
    const std::wstring without_separator = folder.path().substr(0, folder.path().size() - 1);
    current_directory_guard in_folder(without_separator);
    zip_reader reader;
    ASSERT_EQ(reader.open_file(fixture_path(L"content.zip").c_str()), zip_result::ok);
    EXPECT_EQ(std::wstring(reader.extraction_root()), folder.path());
    reader.close();

    current_directory_guard in_drive_root(L"C:\\");
    zip_reader at_drive;
    // The root is taken even when the archive then cannot be opened.
    EXPECT_EQ(at_drive.open_file(L"C:\\no-such-archive.zip"), zip_result::cannot_open);
    EXPECT_EQ(std::wstring(at_drive.extraction_root()), L"C:\\");
}

TEST(unzip_archive_handle, archive_is_shared_for_reading_only) {
    temp_folder root;
    current_directory_guard in_root(root.path());
    const std::wstring copy = root.path() + L"copy.zip";
    ASSERT_TRUE(CopyFileW(fixture_path(L"content.zip").c_str(), copy.c_str(), FALSE));

    zip_handle* handle = open_zip_archive(copy.c_str());
    ASSERT_NE(handle, nullptr);
    const HANDLE reading = CreateFileW(copy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(reading, INVALID_HANDLE_VALUE);
    CloseHandle(reading);
    const HANDLE writing = CreateFileW(copy.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writing, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileW(copy.c_str()));
    close_zip_archive(handle);

    // Held open for writing elsewhere: it cannot be opened.
    const HANDLE writer = CreateFileW(copy.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(open_zip_archive(copy.c_str()), nullptr);
    EXPECT_EQ(zip_last_error, code(zip_result::cannot_open));
    CloseHandle(writer);
    EXPECT_TRUE(DeleteFileW(copy.c_str()));
}

}  // namespace
