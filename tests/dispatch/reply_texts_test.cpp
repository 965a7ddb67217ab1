#include <gtest/gtest.h>

#include "engine/dispatch/reply_texts.h"
#include "engine/json/json_reading.h"

namespace {

TEST(reply, splits_the_event_text_at_its_first_colon) {
    const struct {
        const char* text;
        const char* channel;
        const char* name;
    } cases[] = {
        {"c1:cfg", "c1", "cfg"}, {"plain", "plain", "plain"}, {":e", "", "e"}, {"c:", "c", ""}, {"a:b:c", "a", "b:c"}};
    for (const auto& c : cases) {
        const event_target target = split_event_text(c.text);
        EXPECT_EQ(target.channel, c.channel) << c.text;
        EXPECT_EQ(target.event_name, c.name) << c.text;
    }
}

TEST(reply, body_bytes) {
    EXPECT_EQ(make_reply_body(0, "x"), "{\"data\":0,\"event\":\"x\"}\n");
    EXPECT_EQ(make_reply_body(0, "x").size(), 23u);
    EXPECT_EQ(make_reply_body(100, "x").size(), 25u);
    EXPECT_EQ(make_reply_body(0, "q\"b\\t\t\b\f\n\r\x01\x1B/\xE4\xB8\xAD"),
              "{\"data\":0,\"event\":\"q\\\"b\\\\t\\t\\b\\f\\n\\r\\u0001\\u001B/\xE4\xB8\xAD\"}\n");
    EXPECT_EQ(make_reply_body(0, ""), "{\"data\":0,\"event\":\"\"}\n");
}

TEST(start_text, escapes_and_reads_back_byte_for_byte) {
    const std::string version = "1.0\"q\\b\x01\x1F\t\xD6\xD0";
    const std::string owner = "o\nw";
    const std::string text = build_start_text(version, owner);
    EXPECT_EQ(text, "{\"version\":\"1.0\\\"q\\\\b\\u0001\\u001F\\t\xD6\xD0\",\"owner\":\"o\\nw\"}");
    Json::Value value;
    parse_json(text.c_str(), value);
    EXPECT_EQ(value["version"].asString(), version);
    EXPECT_EQ(value["owner"].asString(), owner);
}

TEST(start_text, has_no_size_limit) {
    const std::string version(5000, 'v');
    const std::string owner(7000, 'o');
    Json::Value value;
    parse_json(build_start_text(version, owner).c_str(), value);
    EXPECT_EQ(value["version"].asString(), version);
    EXPECT_EQ(value["owner"].asString(), owner);
}

}  // namespace
