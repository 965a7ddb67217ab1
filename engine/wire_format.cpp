/*
 * Lays out header fields byte by byte, lowest byte first, so the wire format depends neither on
 * the machine's byte order nor on struct padding.
 */
#include "wire_format.h"

namespace {

void put_u32_le(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // For example, 0x00000102 goes out as 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t get_u32_le(const std::uint8_t* bytes) {
    // Each byte is widened to unsigned before its shift; as a promoted int, a top byte of 0x80 or
    // more would reach the sign bit.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

} // namespace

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
    // No separator or terminator is written, so the two lengths alone tell name from body; each
    // size must fit in 32 bits.
    std::vector<std::uint8_t> frame = encode_outgoing_header(
        {type, static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(body.size())});
    frame.insert(frame.end(), name.begin(), name.end());
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}
