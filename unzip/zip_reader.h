#pragma once

#include "unzip/entry_spans.h"
#include "unzip/zip_entry.h"
#include "unzip/zip_result.h"

#include <unzip.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct archive_file;

// The state of one open archive: minizip's handle, the last entry described,
// the extraction buffer and the extraction root taken at opening.
class zip_reader {
public:
    static constexpr std::size_t buffer_size = 0x4000;

    zip_reader() = default;
    ~zip_reader() { close(); }  // also when a failure came between opening and handing over
    zip_reader(const zip_reader&) = delete;
    zip_reader& operator=(const zip_reader&) = delete;

    zip_result open_file(const wchar_t* path);
    zip_result close();

    // Index -1 gives the number of entries in entry.index.
    zip_result get_entry(std::int32_t index, zip_entry& entry);
    zip_result extract_entry(std::int32_t index, const wchar_t* name);

    const wchar_t* extraction_root() const { return root_dir; }

private:
    std::uint64_t entry_count() const;
    void find_overlapping_entries(const archive_file& file);
    std::optional<byte_span> current_entry_span(const unz_file_info64& info);
    bool go_to_entry(std::int32_t index);
    zip_result read_local_extra_field(std::string& extra);
    zip_result describe_current_entry(std::int32_t index, zip_entry& entry);
    zip_result extract_directory(const std::wstring& name);
    zip_result extract_file(const std::wstring& name, const zip_entry& entry, const unz_file_info64& info);
    zip_result copy_entry_data(HANDLE file, const zip_entry& entry, const unz_file_info64& info);

    unzFile archive = nullptr;  // owns the archive_file beneath it
    zip_entry cached_entry{};
    std::int32_t cached_index = -1;
    // No archive can hold more entries than its central directory has room
    // for; a larger claimed count is cut to this bound, so that a crafted
    // count cannot keep a caller's loop busy for hours.
    std::uint64_t most_entries = 0;
    // The number of the entry whose central-directory record could not be
    // read, once a step has failed on it: steps never start from it again.
    std::optional<std::uint64_t> unreadable_entry;
    // Per entry: its local header or data overlaps another entry's or the
    // central directory; found once at opening, refused ever after.
    std::vector<bool> overlapping;
    std::unique_ptr<unsigned char[]> buffer;  // allocated at the first file entry
    wchar_t root_dir[zip_path_capacity] = {};
};
