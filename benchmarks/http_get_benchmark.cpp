// Fetches one URL with the engine's http_get and reports the time, the body
// size and the process's peak memory while the response is still held.
#include <cstdio>
#include <string>

#include "benchmarks/bench_report.h"
#include "engine/http/http_get.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: http_get_benchmark URL\n");
        return 2;
    }
    const stopwatch clock;
    const auto response = http_get(argv[1]);
    const double seconds = clock.seconds();
    if (!response) {
        std::fprintf(stderr, "http_get_benchmark: no response\n");
        return 1;
    }
    return report_result(seconds, response->content.size());
}
