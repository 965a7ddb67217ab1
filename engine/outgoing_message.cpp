#include "outgoing_message.h"

#include <cstring>

#include <boost/asio/write.hpp>
#include <boost/system/system_error.hpp>

#include "wire_format.h"

outgoing_message::outgoing_message(std::int32_t type, const char* name, const char* body)
    : type(type), name(name), body(body, body + std::strlen(body)) {}

namespace {

void write_all(boost::asio::ip::tcp::socket& socket, const void* data, std::size_t size) {
    boost::system::error_code ec;
    boost::asio::write(socket, boost::asio::buffer(data, size), ec);
    if (ec)
        throw boost::system::system_error(ec, "write");
}

} // namespace

void outgoing_message::write(const std::shared_ptr<boost::asio::ip::tcp::socket>& socket) const {
    const std::vector<std::uint8_t> header = encode_outgoing_header(
        {type, static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(body.size())});
    write_all(*socket, header.data(), header.size());
    if (!name.empty())
        write_all(*socket, name.data(), name.size());
    if (!body.empty())
        write_all(*socket, body.data(), body.size());
}
