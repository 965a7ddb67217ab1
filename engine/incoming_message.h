#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>

// One message handed to the dispatcher: read from the print service, or made locally.
class incoming_message {
public:
    // Reads one frame; raises system_error "read" on any failure, end of stream included.
    void read(const std::shared_ptr<boost::asio::ip::tcp::socket>& socket);

    // The data bytes as a string, NUL bytes inside included.
    std::string body_text() const;

    std::int32_t type = 0;
    const char* text = nullptr; // not owned; set only on locally made messages
    std::vector<std::uint8_t> data;
};
