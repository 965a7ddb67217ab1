#include "unzip_test_support.h"

#include "zip_archive.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::uint64_t unix_ticks(std::int64_t seconds) { return (seconds + 11644473600) * 10000000; }

std::string expected_content(const wchar_t* name) { return read_whole_file(fixture_path(L"expected\\") + name); }

DWORD attributes_of(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

// An archive open with `root` as the extraction root, which need not be
// the test's temporary folder itself.
class extraction {
public:
    extraction(const wchar_t* fixture, const std::wstring& root) : root(root)
    {
        current_directory_guard in_root(root);
        handle = open_zip_archive(fixture_path(fixture).c_str());
        if (!handle)
            throw std::runtime_error("fixture did not open");
    }
    ~extraction() { close_zip_archive(handle); }

    // Lists the entry, then extracts it under the name it was given, as the
    // setup request does.
    zip_result extract(std::int32_t index)
    {
        zip_entry entry{};
        get_zip_entry(handle, index, &entry);
        return extract_zip_entry(handle, index, entry.name);
    }

    std::wstring root;
    zip_handle* handle = nullptr;
};

class UnzipExtraction : public ::testing::Test {
protected:
    temp_folder folder;
    extraction content{L"content.zip", folder.path()};
    std::wstring out(const wchar_t* name) const { return folder.path() + name; }
};

TEST_F(UnzipExtraction, StoredAndDeflatedEntriesByteForByte)
{
    ASSERT_EQ(content.extract(0), zip_result::ok);
    EXPECT_EQ(read_whole_file(out(L"stored.txt")), expected_content(L"stored.txt"));
    EXPECT_EQ(ticks_of(file_write_time(out(L"stored.txt"))), unix_ticks(1000000000));
    EXPECT_EQ(attributes_of(out(L"stored.txt")), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));

    ASSERT_EQ(content.extract(1), zip_result::ok);
    EXPECT_TRUE(read_whole_file(out(L"deflated.bin")) == expected_content(L"deflated.bin"));
    EXPECT_EQ(ticks_of(file_write_time(out(L"deflated.bin"))), dos_ticks_utc(0x4A21, 0x5BC0));
}

TEST_F(UnzipExtraction, EmptyEntriesGiveOkWithTheirTimes)
{
    EXPECT_EQ(content.extract(2), zip_result::ok);
    EXPECT_EQ(read_whole_file(out(L"empty.txt")), "");
    EXPECT_EQ(ticks_of(file_write_time(out(L"empty.txt"))), unix_ticks(1234567890));

    EXPECT_EQ(content.extract(3), zip_result::ok);
    EXPECT_TRUE(path_exists(out(L"empty-deflated.txt")));
    EXPECT_EQ(ticks_of(file_write_time(out(L"empty-deflated.txt"))), dos_ticks_utc(0x4A21, 0x5BC0));
}

TEST_F(UnzipExtraction, DamagedStreamKeepsTheBytesInflatedBeforeTheDamage)
{
    EXPECT_EQ(content.extract(4), zip_result::inflate_failed);
    const std::string kept = read_whole_file(out(L"damaged.bin"));
    const std::string intact = expected_content(L"damaged-intact.bin");
    EXPECT_GE(kept.size(), 16384u);
    EXPECT_LE(kept.size(), intact.size());
    EXPECT_TRUE(intact.compare(0, kept.size(), kept) == 0);
}

TEST_F(UnzipExtraction, StreamEndingEarlyFails)
{
    EXPECT_EQ(content.extract(5), zip_result::inflate_failed);
    const std::string kept = read_whole_file(out(L"truncated.bin"));
    EXPECT_LT(kept.size(), 100000u);
    EXPECT_TRUE(expected_content(L"deflated.bin").compare(0, kept.size(), kept) == 0);
}

TEST_F(UnzipExtraction, CrcMismatchIsReportedAndTheFileStays)
{
    EXPECT_EQ(content.extract(6), zip_result::corrupt_archive);
    EXPECT_EQ(zip_last_error, static_cast<std::int32_t>(zip_result::corrupt_archive));
    EXPECT_EQ(read_whole_file(out(L"crc.txt")), "checked");
    EXPECT_NE(ticks_of(file_write_time(out(L"crc.txt"))), dos_ticks_utc(0x4A21, 0x5BC0));
}

TEST_F(UnzipExtraction, EncryptedEntryLeavesAnEmptyFile)
{
    EXPECT_EQ(content.extract(7), zip_result::bad_password);
    EXPECT_TRUE(path_exists(out(L"secret.txt")));
    EXPECT_EQ(read_whole_file(out(L"secret.txt")), "");
}

TEST_F(UnzipExtraction, ReadOnlyFileFromAnEarlierExtractionStays)
{
    ASSERT_EQ(content.extract(8), zip_result::ok);
    EXPECT_EQ(attributes_of(out(L"readonly.txt")),
              static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(content.extract(8), zip_result::cannot_open);
    EXPECT_EQ(read_whole_file(out(L"readonly.txt")), "first");
}

TEST_F(UnzipExtraction, ExistingFileIsReplacedWhole)
{
    write_whole_file(out(L"stored.txt"), std::string(5000, 'x'));
    ASSERT_EQ(content.extract(0), zip_result::ok);
    EXPECT_EQ(read_whole_file(out(L"stored.txt")), expected_content(L"stored.txt"));
    EXPECT_EQ(ticks_of(file_write_time(out(L"stored.txt"))), unix_ticks(1000000000));
}

TEST_F(UnzipExtraction, DirectoriesAreMadeFromTheTopDown)
{
    EXPECT_EQ(content.extract(9), zip_result::ok);
    EXPECT_NE(attributes_of(out(L"nested\\dir")) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(content.extract(10), zip_result::ok);
    EXPECT_EQ(read_whole_file(out(L"nested\\dir\\file.txt")), "nested file");
    EXPECT_EQ(content.extract(11), zip_result::ok);
    EXPECT_EQ(read_whole_file(out(L"made\\by\\parent\\file.txt")), "parents made on the way");
}

TEST_F(UnzipExtraction, NameEndingInASeparatorWithoutTheDirectoryAttribute)
{
    EXPECT_EQ(content.extract(12), zip_result::cannot_open);
    EXPECT_NE(attributes_of(out(L"not-a-dir")) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST_F(UnzipExtraction, IndicesOutOfRangeCreateNothing)
{
    for (std::int32_t index : {-2, -1, 13})
        EXPECT_EQ(extract_zip_entry(content.handle, index, L"stored.txt"), zip_result::bad_argument) << index;
    EXPECT_TRUE(list_tree(folder.path()).empty());
}

TEST_F(UnzipExtraction, CallersNameCannotLeaveTheRoot)
{
    EXPECT_EQ(extract_zip_entry(content.handle, 0, L"..\\outside.txt"), zip_result::cannot_open);
    EXPECT_EQ(extract_zip_entry(content.handle, 9, L"..\\outside-dir\\"), zip_result::cannot_open);
    EXPECT_EQ(extract_zip_entry(content.handle, 0, L"NUL"), zip_result::cannot_open);      // a device
    EXPECT_EQ(extract_zip_entry(content.handle, 0, L"sub\\CON"), zip_result::cannot_open);
    const std::wstring parent = folder.path() + L"..\\";
    EXPECT_FALSE(path_exists(parent + L"outside.txt"));
    EXPECT_FALSE(path_exists(parent + L"outside-dir"));
}

TEST(UnzipExtractionRoot, InvalidDosDateLeavesTheTimesOfTheWriting)
{
    temp_folder folder;
    extraction times(L"times.zip", folder.path());
    SYSTEMTIME now{};
    GetSystemTime(&now);
    FILETIME before{};
    SystemTimeToFileTime(&now, &before);

    ASSERT_EQ(times.extract(6), zip_result::ok);
    EXPECT_GE(ticks_of(file_write_time(folder.path() + L"bad-date.txt")) + 20000000, ticks_of(before));
    ASSERT_EQ(times.extract(7), zip_result::ok);
    EXPECT_EQ(ticks_of(file_write_time(folder.path() + L"bad-date-with-ut.txt")), unix_ticks(1000000000));
}

TEST(UnzipExtractionRoot, RootIsTakenAtOpeningAndRemadeWhenMissing)
{
    temp_folder folder;
    const std::wstring root = folder.path() + L"root\\";
    make_directories(root);
    extraction content(L"content.zip", root);
    current_directory_guard elsewhere(folder.path());
    RemoveDirectoryW(root.c_str());

    EXPECT_EQ(content.extract(0), zip_result::ok);
    EXPECT_EQ(read_whole_file(root + L"stored.txt"), expected_content(L"stored.txt"));
    EXPECT_FALSE(path_exists(folder.path() + L"stored.txt"));
}

TEST(UnzipExtractionRoot, HostileNamesWriteNothingOutsideTheRoot)
{
    temp_folder folder;
    // Deep enough that every climb in the fixture's names would stay inside
    // the temporary folder, where it can be seen.
    const std::wstring inside = L"l1\\l2\\l3\\l4\\root\\";
    const std::wstring root = folder.path() + inside;
    make_directories(root);
    extraction names(L"names.zip", root);

    const zip_result expected[] = {
        zip_result::ok, zip_result::ok, zip_result::ok, zip_result::ok,
        zip_result::cannot_open,                                  // x/.. : empty file name
        zip_result::ok, zip_result::ok, zip_result::ok, zip_result::ok,
    };
    for (std::int32_t i = 0; i < 18; ++i) {
        const zip_result result = names.extract(i);
        if (i < static_cast<std::int32_t>(std::size(expected))) {
            EXPECT_EQ(result, expected[i]) << "entry " << i;
        }
    }
    for (const wchar_t* written : {L"x\\y.txt", L"server\\share\\f", L"etc\\f", L"b", L"m1", L"m2", L"m3", L"m4",
                                   L"\u00FC\u4E2D.txt", L"bad\uFFFD\uFFFD.txt"})
        EXPECT_TRUE(path_exists(root + written)) << std::string(written, written + wcslen(written));
    EXPECT_EQ(read_whole_file(root + L"etc\\f"), "../../etc/f");

    // Names too long for their buffers or for the joined path are refused whole.
    for (std::int32_t i = 14; i < 18; ++i)
        EXPECT_EQ(names.extract(i), zip_result::cannot_open) << "entry " << i;
    EXPECT_FALSE(path_exists(root + std::wstring(120, L'd')));
    EXPECT_FALSE(path_exists(root + std::wstring(120, L'f')));

    for (const std::wstring& item : list_tree(folder.path())) {
        const bool on_the_way = inside.compare(0, item.size() + 1, item + L"\\") == 0;
        const bool below_root = item.compare(0, inside.size(), inside) == 0;
        EXPECT_TRUE(on_the_way || below_root) << std::string(item.begin(), item.end());
    }
    EXPECT_FALSE(path_exists(L"C:\\x\\y.txt"));
}

}  // namespace
