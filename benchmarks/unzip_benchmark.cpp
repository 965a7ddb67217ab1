// Unpacks one archive into a folder with the project's extraction, calling it
// as a setup request does: the folder becomes the current directory, then
// every entry is described and extracted in ascending order.
#include <cstdio>
#include <string>

#include "benchmarks/bench_report.h"
#include "unzip/zip_archive.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: unzip_benchmark ARCHIVE FOLDER\n");
        return 2;
    }
    if (!SetCurrentDirectoryW(argv[2])) {
        std::fprintf(stderr, "unzip_benchmark: no folder\n");
        return 1;
    }
    const stopwatch clock;
    zip_handle* archive = open_zip_archive(argv[1]);
    if (!archive) {
        std::fprintf(stderr, "unzip_benchmark: cannot open the archive\n");
        return 1;
    }
    zip_entry entry{};
    get_zip_entry(archive, -1, &entry);
    const std::int32_t count = entry.index;
    std::uint64_t bytes = 0;
    int failures = 0;
    for (std::int32_t index = 0; index < count; ++index) {
        entry = zip_entry{};
        get_zip_entry(archive, index, &entry);
        if (extract_zip_entry(archive, index, entry.name) != zip_result::ok)
            ++failures;
        bytes += entry.uncompressed_size;
    }
    close_zip_archive(archive);
    const double seconds = clock.seconds();
    if (failures > 0) {
        std::fprintf(stderr, "unzip_benchmark: %d entries failed\n", failures);
        return 1;
    }
    return report_result(seconds, bytes);
}
