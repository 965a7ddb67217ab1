#include "tests/unzip/unzip_test_support.h"

#include "unzip/zip_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint64_t unix_ticks(std::int64_t seconds) {
    return (seconds + 11644473600) * 10000000;
}

std::string expected_content(const wchar_t* name) {
    return read_whole_file(fixture_path(L"expected\\") + name);
}

DWORD attributes_of(const std::wstring& path) {
    return GetFileAttributesW(path.c_str());
}

// An archive open with `root` as the extraction root, which need not be
// the test's temporary folder itself.
class extraction {
public:
    extraction(const wchar_t* fixture, const std::wstring& root) : fixture(fixture), root(root) {
        current_directory_guard in_root(root);
        handle = open_zip_archive(fixture_path(fixture).c_str());
        if (!handle)
            throw std::runtime_error("fixture did not open");
    }
    ~extraction() { close_zip_archive(handle); }

    // Lists the entry, then extracts it under the name it was given, as the
    // setup request does.
    zip_result extract(std::int32_t index) {
        zip_entry entry{};
        get_zip_entry(handle, index, &entry);
        return extract_zip_entry(handle, index, entry.name);
    }
    // The same for the entry that the fixture script wrote under this raw name.
    zip_result extract(std::string_view raw_name) { return extract(index_of(raw_name)); }
    std::int32_t index_of(std::string_view raw_name) const { return fixture_entry(fixture, raw_name); }

    std::wstring fixture;
    std::wstring root;
    zip_handle* handle = nullptr;
};

class unzip_extraction : public ::testing::Test {
protected:
    // Must stay declared before content: members are built in this order, so the folder exists
    // when the archive is opened in it, and destroyed in reverse, so the archive is closed before
    // the folder is removed.
    temp_folder folder;
    extraction content{L"content.zip", folder.path()};
    std::wstring out(const wchar_t* name) const { return folder.path() + name; }
};

TEST_F(unzip_extraction, stored_and_deflated_entries_byte_for_byte) {
    ASSERT_EQ(content.extract("stored.txt"), zip_result::ok);
    EXPECT_EQ(read_whole_file(out(L"stored.txt")), expected_content(L"stored.txt"));
    EXPECT_EQ(ticks_of(file_write_time(out(L"stored.txt"))), unix_ticks(1000000000));
    EXPECT_EQ(attributes_of(out(L"stored.txt")), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));

    ASSERT_EQ(content.extract("deflated.bin"), zip_result::ok);
    EXPECT_TRUE(read_whole_file(out(L"deflated.bin")) == expected_content(L"deflated.bin"));
    EXPECT_EQ(ticks_of(file_write_time(out(L"deflated.bin"))), dos_ticks_utc(0x4A21, 0x5BC0));
}

TEST_F(unzip_extraction, empty_entries_give_ok_with_their_times) {
    EXPECT_EQ(content.extract("empty.txt"), zip_result::ok);
    EXPECT_EQ(read_whole_file(out(L"empty.txt")), "");
    EXPECT_EQ(ticks_of(file_write_time(out(L"empty.txt"))), unix_ticks(1234567890));

    EXPECT_EQ(content.extract("empty-deflated.txt"), zip_result::ok);
    EXPECT_TRUE(path_exists(out(L"empty-deflated.txt")));
    EXPECT_EQ(ticks_of(file_write_time(out(L"empty-deflated.txt"))), dos_ticks_utc(0x4A21, 0x5BC0));
}

TEST_F(unzip_extraction, damaged_stream_keeps_the_bytes_inflated_before_the_damage) {
    EXPECT_EQ(content.extract("damaged.bin"), zip_result::inflate_failed);
    const std::string kept = read_whole_file(out(L"damaged.bin"));
    const std::string intact = expected_content(L"damaged-intact.bin");
    EXPECT_GE(kept.size(), 16384u);
    EXPECT_LE(kept.size(), intact.size());
    EXPECT_TRUE(intact.compare(0, kept.size(), kept) == 0);
}

TEST_F(unzip_extraction, stream_ending_early_fails) {
    EXPECT_EQ(content.extract("truncated.bin"), zip_result::inflate_failed);
    const std::string kept = read_whole_file(out(L"truncated.bin"));
    EXPECT_LT(kept.size(), 100000u);
    EXPECT_TRUE(expected_content(L"deflated.bin").compare(0, kept.size(), kept) == 0);
}

TEST_F(unzip_extraction, deflate_stream_ending_before_the_declared_size_ends_the_data) {
    // The CRC of what the stream gave then decides.
    const std::string whole = expected_content(L"short-stream.bin");
    EXPECT_EQ(content.extract("short-stream.bin"), zip_result::ok);
    EXPECT_TRUE(read_whole_file(out(L"short-stream.bin")) == whole);
    EXPECT_EQ(ticks_of(file_write_time(out(L"short-stream.bin"))), unix_ticks(1300000000));

    // The stream ends with the first buffer, so the read after it gives nothing.
    EXPECT_EQ(content.extract("short-stream-one-buffer.bin"), zip_result::ok);
    EXPECT_TRUE(read_whole_file(out(L"short-stream-one-buffer.bin")) == whole.substr(0, 16384));
    EXPECT_EQ(ticks_of(file_write_time(out(L"short-stream-one-buffer.bin"))), dos_ticks_utc(0x4A21, 0x5BC0));

    EXPECT_EQ(content.extract("short-stream-crc.bin"), zip_result::corrupt_archive);
    EXPECT_TRUE(read_whole_file(out(L"short-stream-crc.bin")) == whole);
    EXPECT_NE(ticks_of(file_write_time(out(L"short-stream-crc.bin"))), unix_ticks(1300000000));
}

TEST_F(unzip_extraction, crc_mismatch_is_reported_and_the_file_stays) {
    EXPECT_EQ(content.extract("crc.txt"), zip_result::corrupt_archive);
    EXPECT_EQ(zip_last_error, static_cast<std::int32_t>(zip_result::corrupt_archive));
    EXPECT_EQ(read_whole_file(out(L"crc.txt")), "checked");
    EXPECT_NE(ticks_of(file_write_time(out(L"crc.txt"))), dos_ticks_utc(0x4A21, 0x5BC0));
}

TEST_F(unzip_extraction, encrypted_entry_leaves_an_empty_file) {
    EXPECT_EQ(content.extract("secret.txt"), zip_result::bad_password);
    EXPECT_TRUE(path_exists(out(L"secret.txt")));
    EXPECT_EQ(read_whole_file(out(L"secret.txt")), "");
}

TEST_F(unzip_extraction, read_only_file_from_an_earlier_extraction_stays) {
    ASSERT_EQ(content.extract("readonly.txt"), zip_result::ok);
    EXPECT_EQ(attributes_of(out(L"readonly.txt")),
              static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(content.extract("readonly.txt"), zip_result::cannot_open);
    EXPECT_EQ(read_whole_file(out(L"readonly.txt")), "first");
}

TEST_F(unzip_extraction, an_existing_file_is_replaced_whole) {
    write_whole_file(out(L"stored.txt"), std::string(5000, 'x'));
    ASSERT_EQ(content.extract("stored.txt"), zip_result::ok);
    EXPECT_EQ(read_whole_file(out(L"stored.txt")), expected_content(L"stored.txt"));
    EXPECT_EQ(ticks_of(file_write_time(out(L"stored.txt"))), unix_ticks(1000000000));
}

TEST_F(unzip_extraction, directories_are_made_from_the_top_down) {
    EXPECT_EQ(content.extract("nested/dir/"), zip_result::ok);
    EXPECT_NE(attributes_of(out(L"nested\\dir")) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(content.extract("nested/dir/file.txt"), zip_result::ok);
    EXPECT_EQ(read_whole_file(out(L"nested\\dir\\file.txt")), "nested file");
    EXPECT_EQ(content.extract("made/by/parent/file.txt"), zip_result::ok);
    EXPECT_EQ(read_whole_file(out(L"made\\by\\parent\\file.txt")), "parents made on the way");
}

TEST_F(unzip_extraction, name_ending_in_a_separator_without_the_directory_attribute) {
    EXPECT_EQ(content.extract("not-a-dir/"), zip_result::cannot_open);
    EXPECT_NE(attributes_of(out(L"not-a-dir")) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST_F(unzip_extraction, indices_out_of_range_create_nothing) {
    for (std::int32_t index : {-2, -1, fixture_entry_count(L"content.zip")})
        EXPECT_EQ(extract_zip_entry(content.handle, index, L"stored.txt"), zip_result::bad_argument) << index;
    EXPECT_TRUE(list_tree(folder.path()).empty());
}

TEST_F(unzip_extraction, callers_name_cannot_leave_the_root) {
    const std::int32_t file = content.index_of("stored.txt");
    const std::int32_t directory = content.index_of("nested/dir/");
    EXPECT_EQ(extract_zip_entry(content.handle, file, L"..\\outside.txt"), zip_result::cannot_open);
    EXPECT_EQ(extract_zip_entry(content.handle, directory, L"..\\outside-dir\\"), zip_result::cannot_open);
    EXPECT_EQ(extract_zip_entry(content.handle, file, L"NUL"), zip_result::cannot_open);  // a device
    EXPECT_EQ(extract_zip_entry(content.handle, file, L"sub\\CON"), zip_result::cannot_open);
    const std::wstring parent = folder.path() + L"..\\";
    EXPECT_FALSE(path_exists(parent + L"outside.txt"));
    EXPECT_FALSE(path_exists(parent + L"outside-dir"));
}

TEST_F(unzip_extraction, device_names_are_neither_files_nor_directories) {
    const std::int32_t file = content.index_of("stored.txt");
    const std::int32_t directory = content.index_of("nested/dir/");
    for (const wchar_t* name :
         {L"CONOUT$", L"com1.txt", L"sub\\LPT9.log", L"nul .txt", L"COM0", L"CON\\inside.txt", L"a/aux/b.txt"})
        EXPECT_EQ(extract_zip_entry(content.handle, file, name), zip_result::cannot_open) << name;
    for (const wchar_t* name : {L"PRN\\", L"a\\NUL.d\\"})
        EXPECT_EQ(extract_zip_entry(content.handle, directory, name), zip_result::cannot_open) << name;
    EXPECT_TRUE(list_tree(folder.path()).empty());
}

TEST(unzip_extraction_root, invalid_dos_date_leaves_the_times_of_the_writing) {
    temp_folder folder;
    extraction times(L"times.zip", folder.path());
    SYSTEMTIME now{};
    GetSystemTime(&now);
    FILETIME before{};
    SystemTimeToFileTime(&now, &before);

    ASSERT_EQ(times.extract("bad-date.txt"), zip_result::ok);
    EXPECT_GE(ticks_of(file_write_time(folder.path() + L"bad-date.txt")) + 20000000, ticks_of(before));
    ASSERT_EQ(times.extract("bad-date-with-ut.txt"), zip_result::ok);
    EXPECT_EQ(ticks_of(file_write_time(folder.path() + L"bad-date-with-ut.txt")), unix_ticks(1000000000));
}

TEST(unzip_extraction_root, root_is_taken_at_opening_and_remade_when_missing) {
    temp_folder folder;
    const std::wstring root = folder.path() + L"root\\";
    make_directories(root);
    extraction content(L"content.zip", root);
    current_directory_guard elsewhere(folder.path());
    RemoveDirectoryW(root.c_str());

    EXPECT_EQ(content.extract("stored.txt"), zip_result::ok);
    EXPECT_EQ(read_whole_file(root + L"stored.txt"), expected_content(L"stored.txt"));
    EXPECT_FALSE(path_exists(folder.path() + L"stored.txt"));
}

TEST(unzip_extraction_root, hostile_names_write_nothing_outside_the_root) {
    temp_folder folder;
    // Deep enough that every climb in the fixture's names would stay inside
    // the temporary folder, where it can be seen.
    const std::wstring inside = L"l1\\l2\\l3\\l4\\root\\";
    const std::wstring root = folder.path() + inside;
    make_directories(root);
    extraction names(L"names.zip", root);

    struct name_case {
        std::string raw;
        zip_result extracted;
    };
    const name_case cases[] = {
        {"C:\\x\\y.txt", zip_result::ok},
        {"\\\\server\\share\\f", zip_result::ok},
        {"../../etc/f", zip_result::ok},
        {"a/../../b", zip_result::ok},
        {"x/..", zip_result::cannot_open},  // empty file name
        {"..\\../m1", zip_result::ok},
        {"a\\..\\..\\/m2", zip_result::ok},
        {"/..\\m3", zip_result::ok},
        {"c:/../d:\\m4", zip_result::ok},
        // Names too long for their buffers or for the joined path are refused whole.
        {std::string(260, 'n'), zip_result::cannot_open},
        {std::string(259, 'n'), zip_result::cannot_open},
        {std::string(120, 'd') + "/" + std::string(120, 'e') + "/", zip_result::cannot_open},
        {std::string(120, 'f') + "/" + std::string(120, 'g'), zip_result::cannot_open},
    };
    // Every entry is extracted in ascending order, as a setup request does;
    // the results of those not in the table are not examined.
    std::vector<zip_result> results;
    for (std::int32_t i = 0; i < fixture_entry_count(L"names.zip"); ++i)
        results.push_back(names.extract(i));
    for (const name_case& c : cases)
        EXPECT_EQ(results.at(names.index_of(c.raw)), c.extracted) << c.raw;
    for (const wchar_t* written : {L"x\\y.txt", L"server\\share\\f", L"etc\\f", L"b", L"m1", L"m2", L"m3", L"m4",
                                   L"\u00FC\u4E2D.txt", L"bad\uFFFD\uFFFD.txt"})
        EXPECT_TRUE(path_exists(root + written)) << std::string(written, written + wcslen(written));
    EXPECT_EQ(read_whole_file(root + L"etc\\f"), "../../etc/f");

    EXPECT_FALSE(path_exists(root + std::wstring(120, L'd')));
    EXPECT_FALSE(path_exists(root + std::wstring(120, L'f')));

    for (const std::wstring& item : list_tree(folder.path())) {
        const bool on_the_way = inside.compare(0, item.size() + 1, item + L"\\") == 0;
        const bool below_root = item.compare(0, inside.size(), inside) == 0;
        EXPECT_TRUE(on_the_way || below_root) << std::string(item.begin(), item.end());
    }
    EXPECT_FALSE(path_exists(L"C:\\x\\y.txt"));
}

TEST(unzip_overlapping_entries, entries_that_share_bytes_are_refused_and_write_nothing) {
    struct overlap_case {
        const wchar_t* archive;
        const char* entry;
        zip_result result;  // of the listing and of the extraction
    };
    const overlap_case cases[] = {
        {L"overlap-shared.zip", "alone.txt", zip_result::ok},
        {L"overlap-shared.zip", "shared-1.txt", zip_result::corrupt_archive},
        {L"overlap-shared.zip", "shared-2.txt", zip_result::corrupt_archive},
        {L"overlap-shared.zip", "shared-3.txt", zip_result::corrupt_archive},
        {L"overlap-next.zip", "alone.txt", zip_result::ok},
        {L"overlap-next.zip", "runs-on.txt", zip_result::corrupt_archive},
        {L"overlap-next.zip", "overrun.txt", zip_result::corrupt_archive},
        {L"overlap-next.zip", "after.txt", zip_result::ok},
        {L"overlap-directory.zip", "alone.txt", zip_result::ok},
        {L"overlap-directory.zip", "into-directory.txt", zip_result::corrupt_archive},
    };
    for (const overlap_case& c : cases) {
        temp_folder folder;
        extraction archive(c.archive, folder.path());
        const std::int32_t index = archive.index_of(c.entry);
        const std::wstring name(c.entry, c.entry + strlen(c.entry));
        zip_entry entry{};
        entry.index = 42;
        EXPECT_EQ(get_zip_entry(archive.handle, index, &entry), c.result) << c.entry;
        EXPECT_EQ(entry.index, c.result == zip_result::ok ? index : 42) << c.entry;
        EXPECT_EQ(extract_zip_entry(archive.handle, index, name.c_str()), c.result) << c.entry;
        EXPECT_EQ(path_exists(folder.path() + name), c.result == zip_result::ok) << c.entry;
    }
}

TEST(unzip_overlapping_entries, stubs_and_data_descriptors_are_no_overlap) {
    temp_folder folder;
    {
        extraction stubbed(L"stubbed.zip", folder.path());
        EXPECT_EQ(stubbed.extract("one.txt"), zip_result::ok);
        EXPECT_EQ(stubbed.extract("two.bin"), zip_result::ok);
    }
    EXPECT_EQ(read_whole_file(folder.path() + L"one.txt"), "one");
    EXPECT_TRUE(read_whole_file(folder.path() + L"two.bin") == expected_content(L"deflated.bin"));

    extraction streamed(L"streamed.zip", folder.path());
    for (const char* name : {"docs/", "docs/readme.txt", "bin/tool.dat"})
        EXPECT_EQ(streamed.extract(name), zip_result::ok) << name;
    EXPECT_EQ(read_whole_file(folder.path() + L"docs\\readme.txt"), expected_content(L"stored.txt"));
    EXPECT_TRUE(read_whole_file(folder.path() + L"bin\\tool.dat") == expected_content(L"deflated.bin"));
}

}  // namespace
