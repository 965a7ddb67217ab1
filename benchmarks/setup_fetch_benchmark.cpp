// The download step of a setup request: the engine's http_get, then the
// engine's save of the body into a file, as the setup job does both. Reports
// the time of the two together and the process's peak memory.
#include <cstdio>
#include <string>

#include "benchmarks/bench_report.h"
#include "engine/http/file_saving.h"
#include "engine/http/http_get.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: setup_fetch_benchmark URL FILE\n");
        return 2;
    }
    const stopwatch clock;
    const auto response = http_get(argv[1]);
    if (!response) {
        std::fprintf(stderr, "setup_fetch_benchmark: no response\n");
        return 1;
    }
    if (!save_whole_file(argv[2], response->content.pieces())) {
        std::fprintf(stderr, "setup_fetch_benchmark: not saved\n");
        return 1;
    }
    const double seconds = clock.seconds();
    return report_result(seconds, response->content.size());
}
