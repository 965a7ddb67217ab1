#include "engine/http/body_blocks.h"

#include <algorithm>

body_blocks::body_blocks(std::size_t block_bytes) : m_blockBytes(std::max<std::size_t>(block_bytes, 1)) {}

void body_blocks::append(const char* data, std::size_t size) {
    while (size > 0) {
        if (m_blocks.empty() || m_blocks.back().size() == m_blockBytes) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(m_blockBytes);
        }
        std::string& block = m_blocks.back();
        const std::size_t taken = std::min(size, m_blockBytes - block.size());
        block.append(data, taken);
        data += taken;
        size -= taken;
        m_size += taken;
    }
}

std::vector<std::string_view> body_blocks::pieces() const {
    return std::vector<std::string_view>(m_blocks.begin(), m_blocks.end());
}

std::string body_blocks::join() {
    std::string whole;
    whole.reserve(m_size);
    for (std::string& block : m_blocks) {
        whole.append(block);
        std::string().swap(block);
    }
    m_blocks.clear();
    m_size = 0;
    return whole;
}
