#pragma once
// The byte layout of the service link's frames, free of any socket.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace outgoing_type {
constexpr std::int32_t hello = 0;
constexpr std::int32_t channel_message = 1;
constexpr std::int32_t quit_request = 3;
constexpr std::int32_t session_ending = 4;
}

namespace incoming_type {
constexpr std::int32_t stop = 0;
constexpr std::int32_t start = 1;
constexpr std::int32_t request = 2;
}

// Towards the print service: 12 bytes, then name and body.
struct outgoing_header {
    std::int32_t type;
    std::uint32_t name_length;
    std::uint32_t body_length;
};
constexpr std::size_t outgoing_header_size = 12;

// From the print service: 8 bytes, then the data.
struct incoming_header {
    std::int32_t type;
    std::uint32_t length;
};
constexpr std::size_t incoming_header_size = 8;

std::vector<std::uint8_t> encode_outgoing_header(const outgoing_header& header);
incoming_header decode_incoming_header(const std::uint8_t (&bytes)[incoming_header_size]);

// The whole frame of one outgoing message, header, name and body.
std::vector<std::uint8_t> encode_outgoing_frame(std::int32_t type, const std::string& name,
                                                const std::vector<std::uint8_t>& body);
