#include <gtest/gtest.h>

#include "json_reading.h"
#include "start_text.h"
#include "wire_format.h"

namespace {

std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

std::vector<std::uint8_t> text_bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(wire_format, hello_frames) {
    EXPECT_EQ(encode_outgoing_frame(outgoing_type::hello, "7", text_bytes("HELLO")),
              bytes({0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0x37, 0x48, 0x45, 0x4C, 0x4C, 0x4F}));
    EXPECT_EQ(encode_outgoing_frame(outgoing_type::hello, "", text_bytes("HELLO")),
              bytes({0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0x48, 0x45, 0x4C, 0x4C, 0x4F}));
}

TEST(wire_format, empty_messages_are_their_header) {
    EXPECT_EQ(encode_outgoing_frame(outgoing_type::quit_request, "", {}),
              bytes({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(encode_outgoing_frame(outgoing_type::session_ending, "", {}),
              bytes({4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(wire_format, lengths_count_bytes) {
    // "a中" in code page 936: three bytes.
    const std::vector<std::uint8_t> frame = encode_outgoing_frame(1, "a\xD6\xD0", text_bytes("{}"));
    EXPECT_EQ(frame[4], 3);
    EXPECT_EQ(frame[8], 2);
    EXPECT_EQ(frame.size(), 12u + 3u + 2u);
}

TEST(wire_format, incoming_header_is_little_endian_and_signed) {
    const std::uint8_t header[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF};
    const incoming_header decoded = decode_incoming_header(header);
    EXPECT_EQ(decoded.type, -1);
    EXPECT_EQ(decoded.length, 0xFFFFFFF0u);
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

} // namespace
