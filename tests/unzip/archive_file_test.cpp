#include "tests/unzip/unzip_test_support.h"

#include "unzip/archive_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

constexpr std::uint64_t block = 4096;

// Bytes that differ from one position to the next over several blocks.
std::string numbered_bytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

std::uint64_t file_position(HANDLE handle) {
    LARGE_INTEGER position{};
    SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT);
    return static_cast<std::uint64_t>(position.QuadPart);
}

// One call of the file layer as minizip makes it, and what it must give.
struct step {
    enum kind { read, seek_set, seek_cur, seek_end } what;
    std::int64_t amount;    // bytes to read, or the position or distance of a seek
    long seek_result;       // for seeks: 0 or -1
    std::uint64_t then_at;  // tell afterwards
};

// The layer reads nothing ahead and positions the file itself: after every
// call the file's own position is where the caller stands.
TEST(unzip_archive_file, reads_and_seeks_give_the_file_bytes_and_leave_the_file_where_the_caller_stands) {
    temp_folder folder;
    const std::uint64_t size = 3 * block + 123;
    const std::string bytes = numbered_bytes(size);
    const std::wstring path = folder.path() + L"data.bin";
    write_whole_file(path, bytes);

    const step steps[] = {
        {step::read, 1, 0, 1},  // a header read byte by byte
        {step::read, 1, 0, 2},
        {step::read, 4, 0, 6},
        {step::read, block - 10, 0, block - 4},
        {step::read, 100, 0, block + 96},
        {step::seek_set, 5, 0, 5},  // back behind what was read
        {step::read, static_cast<std::int64_t>(block) + 1, 0, block + 6},
        {step::seek_cur, -16, 0, block - 10},  // minizip's distances are unsigned
        {step::read, 30, 0, block + 20},
        {step::seek_end, 0, 0, size},
        {step::read, 10, 0, size},  // nothing after the end
        {step::seek_set, static_cast<std::int64_t>(size) - 5, 0, size - 5},
        {step::read, 100, 0, size},  // short at the end
        {step::seek_set, static_cast<std::int64_t>(size) + 1000, 0, size + 1000},
        {step::read, 1, 0, size + 1000},
        {step::seek_cur, -static_cast<std::int64_t>(size) - 2000, -1, size + 1000},  // before the start
        {step::seek_set, 0, 0, 0},
        {step::read, static_cast<std::int64_t>(size), 0, size},
    };

    zip_result opened = zip_result::cannot_open;
    archive_file* file = open_archive_file(path.c_str(), opened);
    ASSERT_EQ(opened, zip_result::ok);
    ASSERT_NE(file, nullptr);
    std::uint64_t at = 0;
    int number = 0;
    for (const step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(number++));
        if (s.what == step::read) {
            std::string got(static_cast<std::size_t>(s.amount), '\0');
            const uLong count = read_archive_file(nullptr, file, got.data(), static_cast<uLong>(s.amount));
            const std::string expected = at < size ? bytes.substr(static_cast<std::size_t>(at), got.size()) : "";
            ASSERT_EQ(count, expected.size());
            EXPECT_TRUE(got.compare(0, count, expected) == 0);
        } else {
            const int origin = s.what == step::seek_set   ? ZLIB_FILEFUNC_SEEK_SET
                               : s.what == step::seek_cur ? ZLIB_FILEFUNC_SEEK_CUR
                                                          : ZLIB_FILEFUNC_SEEK_END;
            EXPECT_EQ(seek_archive_file(nullptr, file, static_cast<ZPOS64_T>(s.amount), origin), s.seek_result);
        }
        at = s.then_at;
        EXPECT_EQ(tell_archive_file(nullptr, file), s.then_at);
        EXPECT_EQ(file_position(file->handle.get()), s.then_at);
        EXPECT_EQ(archive_file_error(nullptr, file), 0);
    }
    EXPECT_EQ(close_archive_file(nullptr, file), 0);
    EXPECT_TRUE(DeleteFileW(path.c_str())) << GetLastError();
}

TEST(unzip_archive_file, a_failed_read_is_reported) {
    temp_folder folder;
    const std::wstring path = folder.path() + L"write-only.bin";
    write_whole_file(path, numbered_bytes(100));
    scoped_file_handle write_only(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(write_only);
    auto* file = new archive_file{true, std::move(write_only), false, 0, true};

    unsigned char byte = 0;
    EXPECT_EQ(read_archive_file(nullptr, file, &byte, 1), 0u);
    EXPECT_EQ(archive_file_error(nullptr, file), 1);
    EXPECT_EQ(close_archive_file(nullptr, file), 0);
}

}  // namespace
