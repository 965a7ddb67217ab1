#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <string>

#include "engine/json/json_reading.h"

namespace {

// What each read gives for one JSON value; "fails" stands for a conversion error.
struct reading_case {
    const char* json;  // the member's value; nullptr: the member is absent
    const char* plain_text;
    const char* text;
    const char* whole_number;
    bool truth;
};

void PrintTo(const reading_case& c, std::ostream* out) {
    *out << (c.json ? c.json : "absent");
}

const Json::Value& member_of(const reading_case& c, Json::Value& holder) {
    const std::string document = c.json ? std::string("{\"m\":") + c.json + "}" : "{}";
    parse_json(document.c_str(), holder);
    return json_member(holder, "m");
}

template <typename Read>
std::string outcome(Read read) {
    try {
        return read();
    } catch (const Json::Exception&) {
        return "fails";
    }
}

class reading_values : public ::testing::TestWithParam<reading_case> {};

TEST_P(reading_values, follow_the_reading_rules) {
    const reading_case& c = GetParam();
    Json::Value holder;
    const Json::Value& value = member_of(c, holder);
    EXPECT_EQ(read_plain_text(value), c.plain_text);
    EXPECT_EQ(outcome([&] { return read_text(value); }), c.text);
    EXPECT_EQ(outcome([&] { return std::to_string(read_whole_number(value)); }), c.whole_number);
    EXPECT_EQ(read_truth_value(value), c.truth);
}

INSTANTIATE_TEST_SUITE_P(
    table, reading_values,
    ::testing::Values(
        reading_case{nullptr, "", "", "0", false}, reading_case{"null", "", "", "0", false},
        reading_case{"\"5\"", "5", "5", "fails", true}, reading_case{"\"\"", "", "", "fails", false},
        reading_case{"\"false\"", "false", "false", "fails", true}, reading_case{"true", "", "true", "1", true},
        reading_case{"false", "", "false", "0", false}, reading_case{"30", "", "fails", "30", true},
        reading_case{"0", "", "fails", "0", false}, reading_case{"-5", "", "fails", "-5", true},
        reading_case{"2.9", "", "fails", "2", true}, reading_case{"-2.9", "", "fails", "-2", true},
        reading_case{"0.0", "", "fails", "0", false}, reading_case{"1e2", "", "fails", "100", true},
        reading_case{"2147483647", "", "fails", "2147483647", true},
        reading_case{"2147483648", "", "fails", "fails", true}, reading_case{"-2147483649", "", "fails", "fails", true},
        reading_case{"5000000000.5", "", "fails", "fails", true}, reading_case{"[]", "", "fails", "fails", false},
        reading_case{"[0]", "", "fails", "fails", true}, reading_case{"{}", "", "fails", "fails", false},
        reading_case{"{\"a\":1}", "", "fails", "fails", true}));

TEST(json_members, tests_and_reads_on_values_of_every_kind) {
    Json::Value object;
    parse_json("{\"n\":null,\"a\":[1,2]}", object);
    EXPECT_TRUE(json_has_member(object, "n"));
    EXPECT_FALSE(json_has_member(object, "x"));
    EXPECT_TRUE(json_member(object, "x").isNull());
    EXPECT_EQ(json_element(json_member(object, "a"), 1).asInt(), 2);
    EXPECT_TRUE(json_element(json_member(object, "a"), 2).isNull());

    for (const char* not_object : {"[1]", "\"s\"", "3", "", "nonsense"}) {
        Json::Value value;
        parse_json(not_object, value);
        EXPECT_FALSE(json_has_member(value, "m")) << not_object;
        EXPECT_TRUE(json_member(value, "m").isNull()) << not_object;
    }
    EXPECT_TRUE(json_element(object, 0).isNull()) << "an object has no elements";
}

TEST(parse_json, keeps_what_was_read_before_a_fault) {
    Json::Value broken;
    parse_json("{\"a\":1,\"b\":", broken);
    EXPECT_EQ(json_member(broken, "a").asInt(), 1);

    Json::Value trailing;
    parse_json("{\"a\":1} trailing {\"a\":2}", trailing);
    EXPECT_EQ(json_member(trailing, "a").asInt(), 1);

    Json::Value comments;
    parse_json("// note\n{\"a\": /* inline */ 3}", comments);
    EXPECT_EQ(json_member(comments, "a").asInt(), 3);

    Json::Value duplicate;
    parse_json("{\"a\":1,\"a\":2}", duplicate);
    EXPECT_EQ(json_member(duplicate, "a").asInt(), 2);

    Json::Value bare;
    parse_json("\"text\"", bare);
    EXPECT_EQ(bare.asString(), "text");

    Json::Value deep;
    parse_json(("{\"a\":1,\"b\":" + std::string(5000, '[')).c_str(), deep);
    EXPECT_EQ(json_member(deep, "a").asInt(), 1) << "nesting past the reader's limit is a fault like any other";

    Json::Value escapes;
    parse_json("{\"a\":\"\\u4e2d\\t\"}", escapes);
    EXPECT_EQ(json_member(escapes, "a").asString(), "\xE4\xB8\xAD\t");
}

// Readers that fail as JsonCpp can: its own out-of-memory (for a string of
// some hundred MiB in this 32-bit process) raised here without the memory.
TEST(parse_json, every_failure_but_the_nesting_limit_propagates) {
    Json::Value value;
    EXPECT_THROW(parse_json("{}", value,
                            [](const std::string&, Json::Value&) {
                                throw Json::RuntimeError("in Json::Value::duplicateAndPrefixStringValue(): "
                                                         "Failed to allocate string value buffer");
                            }),
                 std::bad_alloc);
    EXPECT_THROW(parse_json("{}", value,
                            [](const std::string&, Json::Value&) { throw Json::RuntimeError("keylength >= 2^30"); }),
                 Json::RuntimeError);
    EXPECT_THROW(
        parse_json("{}", value, [](const std::string&, Json::Value&) { throw Json::LogicError("assert json failed"); }),
        Json::LogicError);
}

}  // namespace
