#include "unzip/zip_reader.h"

#include "unzip/archive_file.h"
#include "unzip/entry_attributes.h"
#include "unzip/entry_name.h"
#include "unzip/entry_times.h"
#include "unzip/extraction_paths.h"
#include "win/scoped_handle.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint32_t directory_attribute = 0x10;
constexpr uLong encrypted_flag = 0x01;
constexpr int stored = 0;
constexpr int deflated = 8;

FILETIME to_filetime(const std::optional<std::int32_t>& seconds, FILETIME fallback) {
    return seconds ? filetime_from_ticks(unix_seconds_to_filetime_ticks(*seconds)) : fallback;
}

// A zero time (an entry whose DOS date was no valid date and had no "UT" time)
// is left to the file system.
const FILETIME* time_or_null(const FILETIME& time) {
    return (time.dwLowDateTime == 0 && time.dwHighDateTime == 0) ? nullptr : &time;
}

// The DOS date and time of the record as UTC; zero when they are no valid time.
FILETIME dos_time_as_utc(uLong dos_date_time) {
    FILETIME local{};
    FILETIME utc{};
    if (!dos_datetime_to_filetime(static_cast<std::uint16_t>(dos_date_time >> 16),
                                  static_cast<std::uint16_t>(dos_date_time & 0xFFFF), local) ||
        !LocalFileTimeToFileTime(&local, &utc))
        return FILETIME{};
    return utc;
}

bool write_all(HANDLE file, const unsigned char* data, DWORD size) {
    DWORD written = 0;
    return WriteFile(file, data, size, &written, nullptr) && written == size;
}

// The output file of an entry. A file that is not there yet is created in one
// call, which also shows that its directories exist, and without the
// truncation of CREATE_ALWAYS, which makes some file systems (ext4 beneath
// Wine) write the file out as it is closed. Otherwise the directories are made
// and an existing file is checked before it is replaced.
scoped_file_handle create_output_file(const std::wstring& root, const std::wstring& directory, const wchar_t* full_path,
                                      std::uint32_t attributes) {
    scoped_file_handle created(CreateFileW(full_path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr));
    if (created)
        return created;
    ensure_directory(root, directory);
    // Checked here as well, so that a file system that would let the creation
    // through (Wine as root, some network shares) cannot have the file replaced.
    const DWORD existing = GetFileAttributesW(full_path);
    if (existing != INVALID_FILE_ATTRIBUTES && existing_file_blocks_replacement(existing, attributes))
        return {};
    return scoped_file_handle(CreateFileW(full_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr));
}

// A central-directory record without name, extra field or comment.
constexpr std::uint64_t smallest_central_record = 46;
// A local header without name or extra field.
constexpr std::uint64_t smallest_local_header = 30;

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

zip_result zip_reader::open_file(const wchar_t* path) {
    if (archive)
        return zip_result::already_open;

    wchar_t current[zip_path_capacity];
    const DWORD length = GetCurrentDirectoryW(zip_path_capacity, current);
    const std::wstring root =
        (length == 0 || length >= zip_path_capacity) ? std::wstring() : extraction_root_from({current, length});
    root.copy(root_dir, root.size());
    root_dir[root.size()] = L'\0';
    // Without a root nothing could be extracted safely.
    if (root.empty())
        return zip_result::cannot_open;

    zip_result result = zip_result::ok;
    archive_file* file = open_archive_file(path, result);
    if (!file)
        return result;
    LARGE_INTEGER size{};
    most_entries = GetFileSizeEx(file->handle.get(), &size)
                       ? static_cast<std::uint64_t>(size.QuadPart) / smallest_central_record
                       : 0;

    zlib_filefunc64_def functions = archive_file_functions();
    archive = unzOpen2_64(file, &functions);  // on failure minizip has closed the file
    if (!archive)
        return zip_result::cannot_open;
    find_overlapping_entries(*file);
    return zip_result::ok;
}

zip_result zip_reader::close() {
    if (archive)
        unzClose(archive);
    archive = nullptr;
    overlapping.clear();
    return zip_result::ok;
}

std::uint64_t zip_reader::entry_count() const {
    unz_global_info64 info{};
    if (!archive || unzGetGlobalInfo64(archive, &info) != UNZ_OK)
        return 0;
    return std::min<std::uint64_t>(info.number_entry, most_entries);
}

// One walk over the central directory at opening: every record whose local
// header can be read gives its entry's span, and the records themselves make
// up the directory's. The reader then stands on the first entry again.
void zip_reader::find_overlapping_entries(const archive_file& file) {
    const std::uint64_t count = entry_count();
    std::vector<entry_span> spans;
    byte_span directory{};
    for (std::uint64_t i = 0; i < count; ++i) {
        unz_file_info64 info{};
        if ((i == 0 ? unzGoToFirstFile(archive) : unzGoToNextFile(archive)) != UNZ_OK ||
            unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        // minizip has just positioned the file at this record to read it.
        const std::uint64_t record = file.positioned_at;
        if (i == 0)
            directory.start = record;
        directory.end =
            record + smallest_central_record + info.size_filename + info.size_file_extra + info.size_file_comment;
        if (const std::optional<byte_span> span = current_entry_span(info))
            spans.push_back({i, *span});
    }
    unzGoToFirstFile(archive);
    overlapping = overlapping_entries(std::move(spans), directory, count);
}

// The current entry's local header, name, extra field and data, found by
// opening it raw; none when its local header cannot be read.
std::optional<byte_span> zip_reader::current_entry_span(const unz_file_info64& info) {
    if (unzOpenCurrentFile2(archive, nullptr, nullptr, 1) != UNZ_OK)
        return std::nullopt;
    const std::uint64_t data = unzGetCurrentFileZStreamPos64(archive);
    const int extra = unzGetLocalExtrafield(archive, nullptr, 0);
    unzCloseCurrentFile(archive);
    if (extra < 0)
        return std::nullopt;
    const std::uint64_t header = smallest_local_header + info.size_filename + static_cast<std::uint64_t>(extra);
    if (data < header)
        return std::nullopt;
    return byte_span{data - header, saturating_add(data, info.compressed_size)};
}

// Walks forward from the current entry, or from the first one when the index
// lies behind it; a step never starts from an entry whose record was unreadable.
bool zip_reader::go_to_entry(std::int32_t index) {
    const auto target = static_cast<ZPOS64_T>(index);
    unz64_file_pos position{};
    ZPOS64_T current = 0;
    if (unzGetFilePos64(archive, &position) == UNZ_OK && target >= position.num_of_file) {
        current = position.num_of_file;
    } else if (unreadable_entry && target >= *unreadable_entry) {
        return false;
    } else {
        if (unzGoToFirstFile(archive) != UNZ_OK) {
            unreadable_entry = 0;
            return false;
        }
        unreadable_entry.reset();
    }
    for (; current < target; ++current) {
        if (unzGoToNextFile(archive) != UNZ_OK) {
            unreadable_entry = current + 1;
            return false;
        }
    }
    return true;
}

// Opens the current entry raw, which makes minizip check its local header
// against the central record without inflating anything, and reads the
// local extra field whole.
zip_result zip_reader::read_local_extra_field(std::string& extra) {
    int method = -1;
    if (unzOpenCurrentFile2(archive, &method, nullptr, 1) != UNZ_OK)
        return zip_result::corrupt_archive;
    zip_result result = zip_result::ok;
    // minizip also accepts bzip2, which this build cannot inflate.
    if (method != stored && method != deflated) {
        result = zip_result::corrupt_archive;
    } else {
        const int size = unzGetLocalExtrafield(archive, nullptr, 0);
        extra.assign(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
        if (size < 0 || (size > 0 && unzGetLocalExtrafield(archive, extra.data(), size) != size))
            result = zip_result::read_failed;
    }
    unzCloseCurrentFile(archive);
    return result;
}

zip_result zip_reader::describe_current_entry(std::int32_t index, zip_entry& entry) {
    unz_file_info64 info{};
    char raw_name[zip_path_capacity];
    if (unzGetCurrentFileInfo64(archive, &info, raw_name, sizeof raw_name, nullptr, 0, nullptr, 0) != UNZ_OK)
        return zip_result::corrupt_archive;

    std::string extra;
    const zip_result extra_result = read_local_extra_field(extra);
    if (extra_result != zip_result::ok)
        return extra_result;

    zip_entry described{};
    described.index = index;
    // A raw name that does not fit its 260 bytes is not cut: the entry keeps
    // an empty name and extraction refuses it.
    if (info.size_filename < sizeof raw_name) {
        const std::wstring name =
            sanitise_entry_name(decode_utf8_name({raw_name, strnlen(raw_name, info.size_filename)}));
        name.copy(described.name, name.size());
        described.name[name.size()] = L'\0';
    }
    described.attributes =
        entry_attributes(static_cast<std::uint8_t>(info.version >> 8), static_cast<std::uint32_t>(info.external_fa));
    described.compressed_size = static_cast<std::uint32_t>(info.compressed_size);
    described.uncompressed_size = static_cast<std::uint32_t>(info.uncompressed_size);

    const FILETIME dos_time = dos_time_as_utc(info.dosDate);
    const extended_timestamp stamp =
        find_extended_timestamp(reinterpret_cast<const unsigned char*>(extra.data()), extra.size());
    described.write_time = to_filetime(stamp.write_time, dos_time);
    described.access_time = to_filetime(stamp.access_time, dos_time);
    described.create_time = to_filetime(stamp.create_time, dos_time);

    entry = described;
    return zip_result::ok;
}

zip_result zip_reader::get_entry(std::int32_t index, zip_entry& entry) {
    const std::uint64_t count = entry_count();
    if (index < -1 || (index >= 0 && static_cast<std::uint64_t>(index) >= count))
        return zip_result::bad_argument;
    if (index != -1 && index == cached_index) {
        entry = cached_entry;
        return zip_result::ok;
    }
    if (index == -1) {
        entry = zip_entry{};
        entry.index =
            static_cast<std::int32_t>(count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                                          ? std::numeric_limits<std::int32_t>::max()
                                          : count);
        return zip_result::ok;
    }
    if (static_cast<std::size_t>(index) < overlapping.size() && overlapping[static_cast<std::size_t>(index)])
        return zip_result::corrupt_archive;
    if (!go_to_entry(index))
        return zip_result::corrupt_archive;
    zip_entry described{};
    const zip_result result = describe_current_entry(index, described);
    if (result != zip_result::ok)
        return result;
    entry = described;
    cached_entry = described;
    cached_index = index;
    return zip_result::ok;
}

zip_result zip_reader::extract_entry(std::int32_t index, const wchar_t* name) {
    if (index < 0 || static_cast<std::uint64_t>(index) >= entry_count())
        return zip_result::bad_argument;
    unz_file_info64 info{};
    if (!go_to_entry(index) || unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return zip_result::corrupt_archive;

    zip_entry entry{};
    const zip_result described = get_entry(index, entry);
    if (described != zip_result::ok)
        return described;
    if (info.size_filename >= zip_path_capacity)
        return zip_result::cannot_open;

    const std::wstring target = name ? name : L"";
    if (entry.attributes & directory_attribute)
        return extract_directory(target);
    return extract_file(target, entry, info);
}

zip_result zip_reader::extract_directory(const std::wstring& name) {
    const std::wstring root = root_dir;
    if (root.size() + name.size() > longest_path || !lies_below_root(root, name))
        return zip_result::cannot_open;
    ensure_directory(root, name);
    return zip_result::ok;
}

zip_result zip_reader::extract_file(const std::wstring& name, const zip_entry& entry, const unz_file_info64& info) {
    const std::wstring root = root_dir;
    const split_name parts = split_entry_name(name);
    if (root.size() + parts.directory.size() + parts.file.size() > longest_path || !lies_below_root(root, name))
        return zip_result::cannot_open;
    wchar_t full_path[zip_path_capacity];
    wsprintfW(full_path, L"%s%s%s", root.c_str(), parts.directory.c_str(), parts.file.c_str());

    scoped_file_handle file = create_output_file(root, parts.directory, full_path, entry.attributes);
    if (!file)
        return zip_result::cannot_open;

    // Its result shows at the first read.
    unzOpenCurrentFile(archive);
    if (!buffer)
        buffer = std::make_unique<unsigned char[]>(buffer_size);
    const zip_result result = copy_entry_data(file.get(), entry, info);
    file.reset();  // the file is closed before the entry
    unzCloseCurrentFile(archive);
    return result;
}

// Moves the entry's data through the buffer into the file. The data ends with
// the entry's declared size or, for a deflated entry, with the end of its
// deflate stream, whichever comes first. Then the CRC of what was delivered
// decides: a mismatch is reported as a corrupt archive, and the file then
// keeps the times of its writing.
zip_result zip_reader::copy_entry_data(HANDLE file, const zip_entry& entry, const unz_file_info64& info) {
    // This build of minizip has no decryption, so no password check can pass.
    if ((info.flag & encrypted_flag) != 0)
        return zip_result::bad_password;
    uLong crc = crc32(0, nullptr, 0);
    for (;;) {
        const int read = unzReadCurrentFile(archive, buffer.get(), buffer_size);
        if (read < 0)
            return zip_result::inflate_failed;
        if (read > 0 && !write_all(file, buffer.get(), static_cast<DWORD>(read)))
            return zip_result::write_failed;
        crc = crc32(crc, buffer.get(), static_cast<uInt>(read));
        // minizip inflates until the buffer is full or the declared size is
        // reached, so a shorter read of a deflated entry is its stream's end.
        const bool stream_ended = info.compression_method == deflated && static_cast<std::size_t>(read) < buffer_size;
        if (unzeof(archive) == 1 || stream_ended) {
            if (crc != info.crc)
                return zip_result::corrupt_archive;
            SetFileTime(file, time_or_null(entry.create_time), time_or_null(entry.access_time),
                        time_or_null(entry.write_time));
            return zip_result::ok;
        }
        if (read == 0)
            return zip_result::inflate_failed;
    }
}
