#include "unzip/entry_attributes.h"
#include "unzip/entry_times.h"
#include "unzip/extraction_paths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(unzip_entry_metadata, attributes_follow_the_host_system) {
    struct attribute_case {
        std::uint8_t host;
        std::uint32_t external;
        std::uint32_t attributes;
    };
    const attribute_case cases[] = {
        {0, 0x21, 0x21},
        {0, 0x37, 0x37},
        {0, 0xFFFFFFC8, 0x00},  // only the five DOS bits count
        {7, 0x02, 0x02},
        {11, 0x21, 0x21},
        {14, 0x10, 0x10},
        {3, (0040755u << 16) | 0x10, 0x30},  // Unix directory, owner may write
        {3, 0100444u << 16, 0x21},           // Unix file, owner may not write
        {3, (0100644u << 16) | 0x07, 0x20},  // DOS bits of a Unix entry are ignored
        {10, 0x20, 0x21},
        {19, 0, 0x21},
    };
    for (const attribute_case& c : cases)
        EXPECT_EQ(entry_attributes(c.host, c.external), c.attributes) << int(c.host) << " " << c.external;
}

TEST(unzip_entry_metadata, existing_files_that_cannot_be_replaced) {
    EXPECT_TRUE(existing_file_blocks_replacement(0x21, 0x21));  // read-only
    EXPECT_TRUE(existing_file_blocks_replacement(0x01, 0x01));
    EXPECT_TRUE(existing_file_blocks_replacement(0x22, 0x20));  // hidden, entry is not
    EXPECT_TRUE(existing_file_blocks_replacement(0x24, 0x20));  // system, entry is not
    EXPECT_FALSE(existing_file_blocks_replacement(0x22, 0x22));
    EXPECT_FALSE(existing_file_blocks_replacement(0x26, 0x26));
    EXPECT_FALSE(existing_file_blocks_replacement(0x20, 0x00));
    EXPECT_FALSE(existing_file_blocks_replacement(0x80, 0x21));  // normal file, read-only entry
}

TEST(unzip_entry_metadata, dos_date_and_time_decode_field_by_field) {
    const dos_datetime known = decode_dos_datetime(0x4A21, 0x5BC0);
    EXPECT_EQ(known.year, 2017);
    EXPECT_EQ(known.month, 1);
    EXPECT_EQ(known.day, 1);
    EXPECT_EQ(known.hour, 11);
    EXPECT_EQ(known.minute, 30);
    EXPECT_EQ(known.second, 0);

    const dos_datetime highest = decode_dos_datetime(0xFFFF, 0xFFFF);
    EXPECT_EQ(highest.year, 2107);
    EXPECT_EQ(highest.month, 15);
    EXPECT_EQ(highest.day, 31);
    EXPECT_EQ(highest.hour, 31);
    EXPECT_EQ(highest.minute, 63);
    EXPECT_EQ(highest.second, 62);
}

TEST(unzip_entry_metadata, invalid_dos_values_are_refused) {
    FILETIME local{};
    EXPECT_TRUE(dos_datetime_to_filetime(0x4A21, 0x5BC0, local));
    SYSTEMTIME back{};
    FileTimeToSystemTime(&local, &back);
    EXPECT_EQ(back.wYear, 2017);
    EXPECT_EQ(back.wHour, 11);
    EXPECT_EQ(back.wMinute, 30);

    EXPECT_FALSE(dos_datetime_to_filetime(37 << 9, 0, local));        // month and day 0
    EXPECT_FALSE(dos_datetime_to_filetime(0x4A21, 24 << 11, local));  // hour 24
    EXPECT_FALSE(dos_datetime_to_filetime(0x4A21, 0x1F, local));      // second 62
}

std::vector<unsigned char> bytes(std::initializer_list<int> values) {
    return std::vector<unsigned char>(values.begin(), values.end());
}

void append(std::vector<unsigned char>& to, const std::vector<unsigned char>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

extended_timestamp search(const std::vector<unsigned char>& field) {
    return find_extended_timestamp(field.data(), field.size());
}

TEST(unzip_entry_metadata, ut_block_with_write_time_zero) {
    const extended_timestamp found = search(bytes({'U', 'T', 5, 0, 1, 0, 0, 0, 0}));
    ASSERT_TRUE(found.write_time);
    EXPECT_EQ(*found.write_time, 0);
    EXPECT_FALSE(found.access_time);
    EXPECT_FALSE(found.create_time);
    EXPECT_EQ(unix_seconds_to_filetime_ticks(0), 116444736000000000ull);
}

TEST(unzip_entry_metadata, ut_block_after_a_300_byte_block_is_found) {
    std::vector<unsigned char> field = bytes({0x99, 0x99, 300 & 0xFF, 300 >> 8});
    field.resize(304, 0);
    append(field, bytes({'U', 'T', 13, 0, 7, 1, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    const extended_timestamp found = search(field);
    EXPECT_EQ(found.write_time, 1);
    EXPECT_EQ(found.access_time, 2);
    EXPECT_EQ(found.create_time, -1);
}

TEST(unzip_entry_metadata, ut_search_stays_inside_the_field) {
    // Four bytes or fewer: not searched, even when they spell a tag.
    EXPECT_FALSE(search(bytes({'U', 'T', 0, 0})).write_time);
    // A flagged time whose bytes are cut off by the field's end is ignored,
    // and so is everything after it.
    const extended_timestamp cut = search(bytes({'U', 'T', 5, 0, 7, 1, 0, 0, 0, 2, 0}));
    EXPECT_EQ(cut.write_time, 1);
    EXPECT_FALSE(cut.access_time);
    EXPECT_FALSE(cut.create_time);
    // Only access is flagged: it is read from the first time slot.
    EXPECT_EQ(search(bytes({'U', 'T', 5, 0, 2, 9, 0, 0, 0})).access_time, 9);
    // A tag whose flags byte lies beyond the field.
    std::vector<unsigned char> late = bytes({0x99, 0x99, 0, 0, 'U', 'T', 5, 0});
    EXPECT_FALSE(search(late).write_time);
    // A block size that points past the end ends the search.
    EXPECT_FALSE(search(bytes({0x99, 0x99, 0xFF, 0xFF, 'U', 'T', 5, 0, 1, 0, 0, 0, 0})).write_time);
}

TEST(unzip_entry_metadata, extraction_root_ends_in_a_separator) {
    EXPECT_EQ(extraction_root_from(L"C:\\pkg"), L"C:\\pkg\\");
    EXPECT_EQ(extraction_root_from(L"C:\\"), L"C:\\");
    EXPECT_EQ(extraction_root_from(L"C:\\pkg/"), L"C:\\pkg/");
    EXPECT_EQ(extraction_root_from(L""), L"");
    EXPECT_EQ(extraction_root_from(std::wstring(258, L'a')).size(), 259u);
    EXPECT_EQ(extraction_root_from(std::wstring(259, L'a')), L"");  // the separator would not fit
    EXPECT_EQ(extraction_root_from(std::wstring(258, L'a') + L"\\").size(), 259u);
}

TEST(unzip_entry_metadata, names_split_after_their_last_separator) {
    const split_name nested = split_entry_name(L"a/b\\c.txt");
    EXPECT_EQ(nested.directory, L"a/b\\");
    EXPECT_EQ(nested.file, L"c.txt");
    const split_name bare = split_entry_name(L"c.txt");
    EXPECT_EQ(bare.directory, L"");
    EXPECT_EQ(bare.file, L"c.txt");
    const split_name folder = split_entry_name(L"a/b/");
    EXPECT_EQ(folder.directory, L"a/b/");
    EXPECT_EQ(folder.file, L"");
}

TEST(unzip_entry_metadata, containment_is_by_whole_root_prefix) {
    EXPECT_TRUE(path_within_root(L"C:\\pkg\\", L"C:\\pkg\\"));
    EXPECT_TRUE(path_within_root(L"C:\\pkg\\", L"C:\\pkg\\a\\b"));
    EXPECT_FALSE(path_within_root(L"C:\\pkg\\", L"C:\\pkg"));
    EXPECT_FALSE(path_within_root(L"C:\\pkg\\", L"C:\\pkg2\\a"));
    EXPECT_FALSE(path_within_root(L"C:\\pkg\\", L"\\\\.\\NUL"));
    EXPECT_FALSE(path_within_root(L"C:\\pkg", L"C:\\pkg\\a"));
}

TEST(unzip_entry_metadata, resolved_path_with_a_parent_component_is_outside) {
    // Wine resolves some names with runs of dots to such paths; the prefix
    // alone would let them through.
    for (const wchar_t* parent : {L"C:\\pkg\\..\\x", L"C:\\pkg\\a\\..\\..\\x", L"C:\\pkg\\a/../x", L"C:\\pkg\\a\\..",
                                  L"C:\\pkg\\..", L"C:\\pkg\\../"})
        EXPECT_FALSE(path_within_root(L"C:\\pkg\\", parent)) << parent;
    for (const wchar_t* inside : {L"C:\\pkg\\...\\x", L"C:\\pkg\\..x", L"C:\\pkg\\x..", L"C:\\pkg\\.. \\x"})
        EXPECT_TRUE(path_within_root(L"C:\\pkg\\", inside)) << inside;
}

}  // namespace
