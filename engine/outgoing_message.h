#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>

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
