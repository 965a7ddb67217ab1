#include "tests/unzip/unzip_test_support.h"

#include "unzip/zip_archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::uint64_t unix_ticks(std::int64_t seconds) {
    return (seconds + 11644473600) * 10000000;
}

// One archive open for a test, with the current directory as its root.
class open_archive {
public:
    explicit open_archive(const wchar_t* fixture) : fixture(fixture), in_root(root.path()) {
        handle = open_zip_archive(fixture_path(fixture).c_str());
        if (!handle)
            throw std::runtime_error("fixture did not open");
    }
    ~open_archive() { close_zip_archive(handle); }

    zip_entry get(std::int32_t index, zip_result expected = zip_result::ok) {
        zip_entry entry{};
        EXPECT_EQ(get_zip_entry(handle, index, &entry), expected) << "entry " << index;
        return entry;
    }
    // The entry that the fixture script wrote under this raw name.
    zip_entry get(std::string_view raw_name, zip_result expected = zip_result::ok) {
        return get(index_of(raw_name), expected);
    }
    std::int32_t index_of(std::string_view raw_name) const { return fixture_entry(fixture, raw_name); }
    std::int32_t count() const { return fixture_entry_count(fixture); }

    std::wstring fixture;
    // The order of these members matters: in_root is built from root and destroyed before it, so
    // the folder is no longer current when root goes. The destructor body closes the archive
    // before either.
    temp_folder root;
    current_directory_guard in_root;
    zip_handle* handle = nullptr;
};

TEST(unzip_entry_listing, count_request_clears_the_rest_of_the_entry) {
    open_archive archive(L"names.zip");
    zip_entry entry;
    std::memset(&entry, 0x5A, sizeof entry);
    ASSERT_EQ(get_zip_entry(archive.handle, -1, &entry), zip_result::ok);
    EXPECT_EQ(entry.index, archive.count());
    EXPECT_EQ(entry.name[0], L'\0');
    EXPECT_EQ(entry.attributes, 0u);
    EXPECT_EQ(ticks_of(entry.write_time) | ticks_of(entry.access_time) | ticks_of(entry.create_time), 0u);
    EXPECT_EQ(entry.compressed_size | entry.uncompressed_size, 0u);
}

TEST(unzip_entry_listing, indices_out_of_range_leave_the_entry_alone) {
    open_archive archive(L"names.zip");
    for (std::int32_t index : {-2, archive.count(), 1000}) {
        zip_entry entry{};
        entry.index = 42;
        EXPECT_EQ(get_zip_entry(archive.handle, index, &entry), zip_result::bad_argument) << index;
        EXPECT_EQ(zip_last_error, static_cast<std::int32_t>(zip_result::bad_argument));
        EXPECT_EQ(entry.index, 42);
    }
}

TEST(unzip_entry_listing, names_are_decoded_and_sanitised) {
    struct name_case {
        std::string raw;
        std::wstring listed;
    };
    const name_case cases[] = {
        {"C:\\x\\y.txt", L"x\\y.txt"},
        {"\\\\server\\share\\f", L"server\\share\\f"},
        {"../../etc/f", L"etc/f"},
        {"a/../../b", L"b"},
        {"x/..", L""},
        {"..\\../m1", L"m1"},
        {"a\\..\\..\\/m2", L"m2"},
        {"/..\\m3", L"m3"},
        {"c:/../d:\\m4", L"m4"},
        {".. /escape/.. /root/f5", L".. /escape/.. /root/f5"},
        {"...\\f6", L"...\\f6"},
        {"x/../", L""},
        {"\xC3\xBC\xE4\xB8\xAD.txt", L"\u00FC\u4E2D.txt"},
        {"bad\xFF\xC3.txt", L"bad\uFFFD\uFFFD.txt"},
        {std::string(260, 'n'), L""},  // 260 raw bytes: refused, not cut
        {std::string(259, 'n'), std::wstring(259, L'n')},
    };
    open_archive archive(L"names.zip");
    for (const name_case& c : cases) {
        const std::int32_t index = archive.index_of(c.raw);
        const zip_entry entry = archive.get(index);
        EXPECT_EQ(entry.index, index);
        EXPECT_EQ(std::wstring(entry.name), c.listed) << c.raw;
    }
}

TEST(unzip_entry_listing, entries_can_be_visited_in_any_order) {
    open_archive archive(L"names.zip");
    const std::string long_path = std::string(120, 'f') + "/" + std::string(120, 'g');
    ASSERT_LT(archive.index_of("../../etc/f"), archive.index_of("\xC3\xBC\xE4\xB8\xAD.txt"));
    EXPECT_STREQ(archive.get("\xC3\xBC\xE4\xB8\xAD.txt").name, L"\u00FC\u4E2D.txt");
    EXPECT_STREQ(archive.get("../../etc/f").name, L"etc/f");  // behind the current entry
    EXPECT_STREQ(archive.get("../../etc/f").name, L"etc/f");  // the cached copy
    EXPECT_STREQ(archive.get("C:\\x\\y.txt").name, L"x\\y.txt");
    EXPECT_STREQ(archive.get(long_path).name, std::wstring(long_path.begin(), long_path.end()).c_str());
}

TEST(unzip_entry_listing, attributes_come_from_the_host_system) {
    struct attributes_case {
        const char* name;
        std::uint32_t attributes;
    };
    const attributes_case cases[] = {
        {"dos-archive.txt", 0x21},   {"dos-hidden-system.txt", 0x26}, {"unix-dir/", 0x30},
        {"unix-readonly.txt", 0x21}, {"unix-writable.txt", 0x20},     {"tops20.txt", 0x21},
        {"ntfs.txt", 0x21},
    };
    open_archive archive(L"attributes.zip");
    for (const attributes_case& c : cases)
        EXPECT_EQ(archive.get(c.name).attributes, c.attributes) << c.name;
}

TEST(unzip_entry_listing, sizes_come_from_the_central_record) {
    open_archive archive(L"content.zip");
    const zip_entry deflated = archive.get("deflated.bin");
    EXPECT_EQ(deflated.uncompressed_size, 100000u);
    EXPECT_GT(deflated.compressed_size, 0u);
    EXPECT_LT(deflated.compressed_size, 100000u);
    const zip_entry stored = archive.get("stored.txt");
    EXPECT_EQ(stored.uncompressed_size, 1400u);
    EXPECT_EQ(stored.compressed_size, 1400u);
}

TEST(unzip_entry_listing, times_from_dos_fields_and_ut_blocks) {
    const std::uint64_t dos = dos_ticks_utc(0x4A21, 0x5BC0);
    struct times_case {
        const char* name;
        std::uint64_t write, access, create;
    };
    const times_case cases[] = {
        {"dos.txt", dos, dos, dos},
        {"ut-write-zero.txt", unix_ticks(0), dos, dos},
        {"ut-after-300.txt", unix_ticks(1000000000), dos, dos},
        {"extra-of-4.txt", dos, dos, dos},
        {"ut-all.txt", unix_ticks(1000000000), unix_ticks(1100000000), unix_ticks(1200000000)},
        {"ut-missing-access.txt", unix_ticks(1000000000), dos, dos},  // access flagged, missing
        {"bad-date.txt", 0, 0, 0},                                    // month and day 0
        {"bad-date-with-ut.txt", unix_ticks(1000000000), 0, 0},
    };
    open_archive archive(L"times.zip");
    for (const times_case& c : cases) {
        const zip_entry entry = archive.get(c.name);
        EXPECT_EQ(ticks_of(entry.write_time), c.write) << c.name;
        EXPECT_EQ(ticks_of(entry.access_time), c.access) << c.name;
        EXPECT_EQ(ticks_of(entry.create_time), c.create) << c.name;
    }
}

TEST(unzip_entry_listing, unreadable_central_record_is_corrupt) {
    open_archive archive(L"broken.zip");
    EXPECT_STREQ(archive.get("first.txt").name, L"first.txt");
    zip_entry entry{};
    entry.index = 9;
    EXPECT_EQ(get_zip_entry(archive.handle, archive.index_of("second.txt"), &entry), zip_result::corrupt_archive);
    // Beyond it.
    EXPECT_EQ(get_zip_entry(archive.handle, archive.index_of("third.txt"), &entry), zip_result::corrupt_archive);
    EXPECT_EQ(entry.index, 9);
    EXPECT_STREQ(archive.get("first.txt").name, L"first.txt");
    EXPECT_EQ(extract_zip_entry(archive.handle, archive.index_of("third.txt"), L"third.txt"),
              zip_result::corrupt_archive);
    EXPECT_FALSE(path_exists(archive.root.path() + L"third.txt"));
}

TEST(unzip_entry_listing, claimed_count_is_bound_by_what_the_file_can_hold) {
    // The end record claims 60000 entries in a file of about a hundred bytes.
    open_archive archive(L"overclaimed.zip");
    const std::int32_t count = archive.get(-1).index;
    EXPECT_GE(count, archive.count());
    EXPECT_LT(count, 10);
    EXPECT_STREQ(archive.get("only.txt").name, L"only.txt");
    zip_entry entry{};
    for (std::int32_t i = archive.count(); i < count; ++i)
        EXPECT_EQ(get_zip_entry(archive.handle, i, &entry), zip_result::corrupt_archive) << i;
}

TEST(unzip_entry_listing, local_header_must_agree_with_the_central_record) {
    struct local_case {
        const char* name;
        zip_result listed;
    };
    const local_case cases[] = {
        {"name-length.txt", zip_result::corrupt_archive},
        {"method.txt", zip_result::corrupt_archive},
        {"signature.txt", zip_result::corrupt_archive},
        {"bzip2.txt", zip_result::corrupt_archive},    // neither stored nor deflated
        {"short-extra.txt", zip_result::read_failed},  // extra field runs past the file's end
    };
    open_archive archive(L"local.zip");
    EXPECT_STREQ(archive.get("good.txt").name, L"good.txt");
    for (const local_case& c : cases)
        archive.get(c.name, c.listed);
    for (const local_case& c : cases)
        EXPECT_NE(extract_zip_entry(archive.handle, archive.index_of(c.name), L"out.txt"), zip_result::ok) << c.name;
    EXPECT_FALSE(path_exists(archive.root.path() + L"out.txt"));
}

}  // namespace
