#include "engine/link/framed_messages.h"

#include <cstring>

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/system/system_error.hpp>

namespace {

void put_u32_le(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t get_u32_le(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

std::vector<std::uint8_t> encode_outgoing_header(const outgoing_header& header) {
    std::vector<std::uint8_t> out;
    out.reserve(outgoing_header_size);
    put_u32_le(out, static_cast<std::uint32_t>(header.type));
    put_u32_le(out, header.name_length);
    put_u32_le(out, header.body_length);
    return out;
}

incoming_header decode_incoming_header(const std::uint8_t (&bytes)[incoming_header_size]) {
    return incoming_header{static_cast<std::int32_t>(get_u32_le(bytes)), get_u32_le(bytes + 4)};
}

std::vector<std::uint8_t> encode_outgoing_frame(std::int32_t type, const std::string& name,
                                                const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> frame = encode_outgoing_header(
        {type, static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(body.size())});
    frame.insert(frame.end(), name.begin(), name.end());
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

namespace {

void read_exactly(boost::asio::ip::tcp::socket& socket, void* data, std::size_t size) {
    boost::system::error_code ec;
    boost::asio::read(socket, boost::asio::buffer(data, size), ec);
    if (ec)
        throw boost::system::system_error(ec, "read");
}

}  // namespace

void incoming_message::read(const std::shared_ptr<boost::asio::ip::tcp::socket>& socket) {
    std::uint8_t header_bytes[incoming_header_size];
    read_exactly(*socket, header_bytes, sizeof header_bytes);
    const incoming_header header = decode_incoming_header(header_bytes);
    type = header.type;
    if (header.length == 0)
        return;
    data.resize(header.length);  // an impossible length raises std::bad_alloc or length_error
    read_exactly(*socket, data.data(), data.size());
}

std::string incoming_message::body_text() const {
    return std::string(data.begin(), data.end());
}

outgoing_message::outgoing_message(std::int32_t type, const char* name, const char* body)
    : type(type), name(name), body(body, body + std::strlen(body)) {}

void outgoing_message::write(const std::shared_ptr<boost::asio::ip::tcp::socket>& socket) const {
    const std::vector<std::uint8_t> frame = encode_outgoing_frame(type, name, body);
    boost::system::error_code ec;
    boost::asio::write(*socket, boost::asio::buffer(frame), ec);
    if (ec)
        throw boost::system::system_error(ec, "write");
}
