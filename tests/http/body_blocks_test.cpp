#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/http/body_blocks.h"

namespace {

std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
    return bytes;
}

}  // namespace

TEST(body_blocks, joins_every_byte_in_order_into_a_string_of_exact_size) {
    constexpr std::size_t block = 64;
    struct gathering {
        const char* what;
        std::vector<std::size_t> pieces;
    };
    const std::vector<gathering> cases = {
        {"nothing", {}},
        {"one byte", {1}},
        {"one block less a byte", {block - 1}},
        {"exactly one block", {block}},
        {"a block and a byte", {block + 1}},
        {"pieces across block ends", {10, 60, 1, 0, 200, 63, 64}},
        {"one piece of many blocks", {10 * block + 5}},
    };
    for (const gathering& c : cases) {
        body_blocks blocks(block);
        std::string expected;
        for (const std::size_t size : c.pieces) {
            const std::string piece = pattern(size + expected.size()).substr(expected.size());
            blocks.append(piece.data(), piece.size());
            expected += piece;
        }
        EXPECT_EQ(blocks.size(), expected.size()) << c.what;
        const std::string whole = blocks.join();
        EXPECT_EQ(whole, expected) << c.what;
        if (whole.size() > 30) {  // shorter strings keep the room of their small-string form
            EXPECT_EQ(whole.capacity(), whole.size()) << c.what;
        }
        EXPECT_EQ(blocks.size(), 0u) << c.what;
    }
}
