#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Gathers a body of unknown length, chunked or ended by the connection, in
// blocks of one size. A string that grows by doubling holds the old and the
// new copy at once, over twice the body; blocks never move, and joining
// them once frees each as soon as it is copied.
class body_blocks {
public:
    explicit body_blocks(std::size_t block_bytes);

    void append(const char* data, std::size_t size);
    std::size_t size() const { return m_size; }
    // The bytes appended, block by block, without copying them.
    std::vector<std::string_view> pieces() const;

    // Every byte appended, in one string of that exact size; leaves no
    // blocks. The string's room is reserved and not yet written, so what is
    // held at the peak is the body and about one block.
    std::string join();

private:
    std::size_t m_blockBytes;
    std::size_t m_size = 0;
    std::vector<std::string> m_blocks;
};
