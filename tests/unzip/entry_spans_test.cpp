#include "unzip/entry_spans.h"

#include <gtest/gtest.h>

namespace {

struct spans_case {
    const char* shape;
    std::vector<entry_span> spans;
    byte_span directory;
    std::vector<bool> overlapping;
};

TEST(unzip_entry_spans, overlaps_with_entries_or_the_directory_are_flagged) {
    const byte_span directory{1000, 1100};
    const spans_case cases[] = {
        {"end to end", {{0, {0, 40}}, {1, {40, 90}}, {2, {90, 1000}}}, directory, {false, false, false}},
        {"listed out of file order", {{0, {500, 600}}, {1, {0, 40}}, {2, {40, 500}}}, directory, {false, false, false}},
        {"one local header, three records",
         {{0, {0, 40}}, {1, {40, 90}}, {2, {40, 90}}, {3, {40, 90}}},
         directory,
         {false, true, true, true}},
        {"data over the next local header",
         {{0, {0, 40}}, {1, {40, 100}}, {2, {90, 130}}, {3, {130, 170}}},
         directory,
         {false, true, true, false}},
        {"one span inside another", {{0, {0, 500}}, {1, {100, 140}}, {2, {500, 540}}}, directory, {true, true, false}},
        {"a long span over several",
         {{0, {0, 900}}, {1, {100, 140}}, {2, {200, 240}}, {3, {900, 940}}},
         directory,
         {true, true, true, false}},
        {"data into the directory", {{0, {0, 40}}, {1, {40, 1001}}}, directory, {false, true}},
        {"local header inside the directory", {{0, {0, 40}}, {1, {1050, 1090}}}, directory, {false, true}},
        {"local header after the directory", {{0, {0, 40}}, {1, {1100, 1140}}}, directory, {false, false}},
        {"entries without a span", {{1, {0, 40}}}, directory, {false, false, false}},
        {"no directory", {{0, {0, 40}}, {1, {40, 80}}}, byte_span{}, {false, false}},
    };
    for (const spans_case& c : cases)
        EXPECT_EQ(overlapping_entries(c.spans, c.directory, c.overlapping.size()), c.overlapping) << c.shape;
}

}  // namespace
