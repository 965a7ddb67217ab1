// minizip's own miniunz, built from the same source as the project's minizip,
// timed around its main function so that Wine's process start is not counted.
#include "benchmarks/bench_report.h"

extern "C" int miniunz_main(int argc, char** argv);

int main(int argc, char** argv) {
    const stopwatch clock;
    const int result = miniunz_main(argc, argv);
    const double seconds = clock.seconds();
    if (result != 0)
        return result;
    return report_result(seconds, 0);
}
