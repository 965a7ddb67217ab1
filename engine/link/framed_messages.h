#pragma once
// The service link's messages: the byte layout of their frames, in plain
// functions that need no socket, and the messages read from and written to
// the print service over the link's socket.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>

namespace outgoing_type {
constexpr std::int32_t hello = 0;
constexpr std::int32_t channel_message = 1;
constexpr std::int32_t quit_request = 3;
constexpr std::int32_t session_ending = 4;
}  // namespace outgoing_type

namespace incoming_type {
constexpr std::int32_t stop = 0;
constexpr std::int32_t start = 1;
constexpr std::int32_t request = 2;
}  // namespace incoming_type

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

// One message handed to the dispatcher: read from the print service, or made locally.
class incoming_message {
public:
    // Reads one frame; raises system_error "read" on any failure, end of stream included.
    void read(const std::shared_ptr<boost::asio::ip::tcp::socket>& socket);

    // The data bytes as a string, NUL bytes inside included.
    std::string body_text() const;

    std::int32_t type = 0;
    const char* text = nullptr;  // not owned; set only on locally made messages
    std::vector<std::uint8_t> data;
};

// One message towards the print service, written whole by proxy_client::send.
class outgoing_message {
public:
    outgoing_message(std::int32_t type, const char* name, const char* body);

    // The whole frame (header, name, body) in one blocking write; raises system_error "write".
    void write(const std::shared_ptr<boost::asio::ip::tcp::socket>& socket) const;

    std::int32_t type;
    std::string name;
    std::vector<std::uint8_t> body;
};
