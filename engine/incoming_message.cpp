/*
 * Reads a frame from the print service in two steps: a header of fixed size, decoded into type and
 * length, then as many data bytes as the length announces. A socket error or an early end of
 * stream leaves either step as an exception.
 */
#include "incoming_message.h"

#include <boost/asio/read.hpp>
#include <boost/system/system_error.hpp>

#include "wire_format.h"

namespace {

void read_exactly(boost::asio::ip::tcp::socket& socket, void* data, std::size_t size) {
    boost::system::error_code ec;
    boost::asio::read(socket, boost::asio::buffer(data, size), ec);
    if (ec)
        throw boost::system::system_error(ec, "read");
}

} // namespace

void incoming_message::read(const std::shared_ptr<boost::asio::ip::tcp::socket>& socket) {
    std::uint8_t header_bytes[incoming_header_size];
    read_exactly(*socket, header_bytes, sizeof header_bytes);
    const incoming_header header = decode_incoming_header(header_bytes);
    type = header.type;
    // An empty frame leaves data as it was, so read expects a freshly made message.
    if (header.length == 0)
        return;
    data.resize(header.length); // an impossible length raises std::bad_alloc or length_error
    read_exactly(*socket, data.data(), data.size());
}

std::string incoming_message::body_text() const {
    return std::string(data.begin(), data.end());
}
