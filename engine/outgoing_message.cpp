/*
 * Keeps its own copies of a message's name and body and sends them as one encoded frame.
 */
#include "outgoing_message.h"

#include <cstring>

#include <boost/asio/write.hpp>
#include <boost/system/system_error.hpp>

#include "wire_format.h"

// The body's length comes from strlen, so body must not be null and ends at its first zero byte.
outgoing_message::outgoing_message(std::int32_t type, const char* name, const char* body)
    : type(type), name(name), body(body, body + std::strlen(body)) {}

void outgoing_message::write(const std::shared_ptr<boost::asio::ip::tcp::socket>& socket) const {
    const std::vector<std::uint8_t> frame = encode_outgoing_frame(type, name, body);
    boost::system::error_code ec;
    boost::asio::write(*socket, boost::asio::buffer(frame), ec);
    if (ec)
        throw boost::system::system_error(ec, "write");
}
