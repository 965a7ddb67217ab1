/*
 * Checks what get_zip_entry reports for each entry: names, attributes, sizes, times, and errors
 * for damaged archives. Each test builds an open_archive on a prepared fixture, which sets up a
 * temporary root, makes it the current directory and opens the archive there. Expected values are
 * listed by entry index, so the order of the tables must match the order inside the fixtures.
 * Failed calls must leave the caller's entry alone, and failed extractions must leave no file
 * behind.
 */
#include "unzip_test_support.h"

#include "zip_archive.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Turns Unix seconds into FILETIME ticks of 100 ns counted from 1601. The two epochs lie
// 11644473600 seconds apart, so 0 becomes 116444736000000000.
constexpr std::uint64_t unix_ticks(std::int64_t seconds) { return (seconds + 11644473600) * 10000000; }

// One archive open for a test, with the current directory as its root.
class open_archive {
public:
    explicit open_archive(const wchar_t* fixture) : in_root(root.path())
    {
        handle = open_zip_archive(fixture_path(fixture).c_str());
        // A throwing constructor skips the destructor body, so no close is tried on the null
        // handle, while root and in_root are still undone.
        if (!handle)
            throw std::runtime_error("fixture did not open");
    }
    ~open_archive() { close_zip_archive(handle); }

    // Returns the entry even when the expectation fails, since EXPECT_EQ only records the failure.
    // After an expected error the result is the zeroed entry.
    zip_entry get(std::int32_t index, zip_result expected = zip_result::ok)
    {
        zip_entry entry{};
        EXPECT_EQ(get_zip_entry(handle, index, &entry), expected) << "entry " << index;
        return entry;
    }

    // The order of these members matters: in_root is built from root and destroyed before it, so
    // the folder is no longer current when root goes. The destructor body closes the archive
    // before either.
    temp_folder root;
    current_directory_guard in_root;
    zip_handle* handle = nullptr;
};

TEST(UnzipEntryListing, CountRequestClearsTheRestOfTheEntry)
{
    open_archive archive(L"names.zip");
    zip_entry entry;
    // Filling the entry with 0x5A first exposes any field that the count request fails to clear.
    std::memset(&entry, 0x5A, sizeof entry);
    ASSERT_EQ(get_zip_entry(archive.handle, -1, &entry), zip_result::ok);
    EXPECT_EQ(entry.index, 18);
    EXPECT_EQ(entry.name[0], L'\0');
    EXPECT_EQ(entry.attributes, 0u);
    // The OR of the three values is 0 only if each of them is 0.
    EXPECT_EQ(ticks_of(entry.write_time) | ticks_of(entry.access_time) | ticks_of(entry.create_time), 0u);
    EXPECT_EQ(entry.compressed_size | entry.uncompressed_size, 0u);
}

TEST(UnzipEntryListing, IndicesOutOfRangeLeaveTheEntryAlone)
{
    open_archive archive(L"names.zip");
    // With 18 entries the valid indices are 0 to 17, so 18 is the first one past the end. -2 is
    // the first negative index without a meaning, as -1 asks for the count.
    for (std::int32_t index : {-2, 18, 1000}) {
        zip_entry entry{};
        entry.index = 42;
        EXPECT_EQ(get_zip_entry(archive.handle, index, &entry), zip_result::bad_argument) << index;
        EXPECT_EQ(zip_last_error, static_cast<std::int32_t>(zip_result::bad_argument));
        EXPECT_EQ(entry.index, 42);
    }
}

TEST(UnzipEntryListing, NamesAreDecodedAndSanitised)
{
    // A name with nothing usable left comes back empty with result ok, not as an error. Two dots
    // followed by a space are not a parent step and stay in the name.
    const wchar_t* expected[] = {
        L"x\\y.txt", L"server\\share\\f", L"etc/f", L"b", L"", L"m1", L"m2", L"m3", L"m4",
        L".. /escape/.. /root/f5", L"...\\f6", L"", L"\u00FC\u4E2D.txt", L"bad\uFFFD\uFFFD.txt",
        L"",  // 260 raw bytes: refused, not cut
    };
    open_archive archive(L"names.zip");
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(expected)); ++i) {
        const zip_entry entry = archive.get(i);
        EXPECT_EQ(entry.index, i);
        EXPECT_STREQ(entry.name, expected[i]) << "entry " << i;
    }
    // 259 characters come back whole, so the limit lies between this entry and the 260 bytes
    // refused at index 14.
    EXPECT_EQ(std::wstring(archive.get(15).name), std::wstring(259, L'n'));
}

TEST(UnzipEntryListing, EntriesCanBeVisitedInAnyOrder)
{
    open_archive archive(L"names.zip");
    // Starting at 12 and then going back to 2 and 0 means that a reader which only walks forward
    // would fail; 17 is the last entry.
    EXPECT_STREQ(archive.get(12).name, L"\u00FC\u4E2D.txt");
    EXPECT_STREQ(archive.get(2).name, L"etc/f");      // behind the current entry
    EXPECT_STREQ(archive.get(2).name, L"etc/f");      // the cached copy
    EXPECT_STREQ(archive.get(0).name, L"x\\y.txt");
    EXPECT_STREQ(archive.get(17).name, (std::wstring(120, L'f') + L"/" + std::wstring(120, L'g')).c_str());
}

TEST(UnzipEntryListing, AttributesComeFromTheHostSystem)
{
    // Windows attribute bits: 0x01 read-only, 0x02 hidden, 0x04 system, 0x10 directory, 0x20
    // archive. So 0x26 is a hidden system file with the archive bit.
    const std::uint32_t expected[] = {0x21, 0x26, 0x30, 0x21, 0x20, 0x21, 0x21};
    open_archive archive(L"attributes.zip");
    for (std::int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(archive.get(i).attributes, expected[i]) << "entry " << i;
}

TEST(UnzipEntryListing, SizesComeFromTheCentralRecord)
{
    open_archive archive(L"content.zip");
    const zip_entry deflated = archive.get(1);
    EXPECT_EQ(deflated.uncompressed_size, 100000u);
    // The exact deflated size depends on the encoder, so only bounds are checked; a stored entry
    // must have two equal sizes.
    EXPECT_GT(deflated.compressed_size, 0u);
    EXPECT_LT(deflated.compressed_size, 100000u);
    const zip_entry stored = archive.get(0);
    EXPECT_EQ(stored.uncompressed_size, 1400u);
    EXPECT_EQ(stored.compressed_size, 1400u);
}

TEST(UnzipEntryListing, TimesFromDosFieldsAndUtBlocks)
{
    const std::uint64_t dos = dos_ticks_utc(0x4A21, 0x5BC0);
    struct times_case {
        std::uint64_t write, access, create;
    };
    // A UT time replaces only its own field, and the others keep the DOS value. Where the DOS date
    // is invalid that value is 0, so the last row has a write time but no access or create time.
    const times_case expected[] = {
        {dos, dos, dos},                                                           // DOS only
        {unix_ticks(0), dos, dos},                                                 // UT flags 1, time 0
        {unix_ticks(1000000000), dos, dos},                                        // after a 300-byte block
        {dos, dos, dos},                                                           // extra field of 4 bytes
        {unix_ticks(1000000000), unix_ticks(1100000000), unix_ticks(1200000000)},  // all three
        {unix_ticks(1000000000), dos, dos},                                        // access flagged, missing
        {0, 0, 0},                                                                 // month and day 0
        {unix_ticks(1000000000), 0, 0},                                            // bad date, UT write time
    };
    open_archive archive(L"times.zip");
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(expected)); ++i) {
        const zip_entry entry = archive.get(i);
        EXPECT_EQ(ticks_of(entry.write_time), expected[i].write) << "entry " << i;
        EXPECT_EQ(ticks_of(entry.access_time), expected[i].access) << "entry " << i;
        EXPECT_EQ(ticks_of(entry.create_time), expected[i].create) << "entry " << i;
    }
}

TEST(UnzipEntryListing, UnreadableCentralRecordIsCorrupt)
{
    open_archive archive(L"broken.zip");
    EXPECT_STREQ(archive.get(0).name, L"first.txt");
    zip_entry entry{};
    entry.index = 9;
    EXPECT_EQ(get_zip_entry(archive.handle, 1, &entry), zip_result::corrupt_archive);
    // Entry 2 is reached by way of record 1, so it fails with the same error. Entry 0 lies before
    // the damage and can still be read afterwards.
    EXPECT_EQ(get_zip_entry(archive.handle, 2, &entry), zip_result::corrupt_archive);  // beyond it
    EXPECT_EQ(entry.index, 9);
    EXPECT_STREQ(archive.get(0).name, L"first.txt");
    EXPECT_EQ(extract_zip_entry(archive.handle, 2, L"third.txt"), zip_result::corrupt_archive);
    EXPECT_FALSE(path_exists(archive.root.path() + L"third.txt"));
}

TEST(UnzipEntryListing, ClaimedCountIsBoundByWhatTheFileCanHold)
{
    // The end record claims 60000 entries in a file of about a hundred bytes.
    open_archive archive(L"overclaimed.zip");
    const std::int32_t count = archive.get(-1).index;
    // A central record takes at least 46 bytes, so a file of this size has room for very few. The
    // test accepts any small count and requires that entries after the first are reported as
    // corrupt.
    EXPECT_GE(count, 1);
    EXPECT_LT(count, 10);
    EXPECT_STREQ(archive.get(0).name, L"only.txt");
    zip_entry entry{};
    for (std::int32_t i = 1; i < count; ++i)
        EXPECT_EQ(get_zip_entry(archive.handle, i, &entry), zip_result::corrupt_archive) << i;
}

TEST(UnzipEntryListing, LocalHeaderMustAgreeWithTheCentralRecord)
{
    open_archive archive(L"local.zip");
    EXPECT_STREQ(archive.get(0).name, L"good.txt");
    archive.get(1, zip_result::corrupt_archive);  // name length
    archive.get(2, zip_result::corrupt_archive);  // method
    archive.get(3, zip_result::corrupt_archive);  // signature
    archive.get(4, zip_result::corrupt_archive);  // bzip2, which is neither stored nor deflated
    archive.get(5, zip_result::read_failed);      // extra field runs past the file's end
    // All five extractions share one target name, so a file left by any of them shows up in the
    // single check at the end.
    for (std::int32_t i = 1; i <= 5; ++i)
        EXPECT_NE(extract_zip_entry(archive.handle, i, L"out.txt"), zip_result::ok) << "entry " << i;
    EXPECT_FALSE(path_exists(archive.root.path() + L"out.txt"));
}

}  // namespace
