#include <gtest/gtest.h>

#include "engine/link/framed_messages.h"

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

TEST(framed_messages, hello_frames) {
    EXPECT_EQ(encode_outgoing_frame(outgoing_type::hello, "7", text_bytes("HELLO")),
              bytes({0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0x37, 0x48, 0x45, 0x4C, 0x4C, 0x4F}));
    EXPECT_EQ(encode_outgoing_frame(outgoing_type::hello, "", text_bytes("HELLO")),
              bytes({0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0x48, 0x45, 0x4C, 0x4C, 0x4F}));
}

TEST(framed_messages, empty_messages_are_their_header) {
    EXPECT_EQ(encode_outgoing_frame(outgoing_type::quit_request, "", {}), bytes({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(encode_outgoing_frame(outgoing_type::session_ending, "", {}),
              bytes({4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(framed_messages, lengths_count_bytes) {
    // "a中" in code page 936: three bytes.
    const std::vector<std::uint8_t> frame = encode_outgoing_frame(1, "a\xD6\xD0", text_bytes("{}"));
    EXPECT_EQ(frame[4], 3);
    EXPECT_EQ(frame[8], 2);
    EXPECT_EQ(frame.size(), 12u + 3u + 2u);
}

TEST(framed_messages, incoming_header_is_little_endian_and_signed) {
    const std::uint8_t header[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF};
    const incoming_header decoded = decode_incoming_header(header);
    EXPECT_EQ(decoded.type, -1);
    EXPECT_EQ(decoded.length, 0xFFFFFFF0u);
}

}  // namespace
