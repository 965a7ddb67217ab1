#include "tests/support/sim_print_service.h"

#include "tests/support/loopback_listener.h"

#include <chrono>

namespace {

// Lowest byte first: 258 becomes 02 01 00 00.
void put_u32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>(value >> shift));
}

std::uint32_t get_u32(const char* bytes) {
    // Read as unsigned, since a plain char of 0x80 or more could become negative and spoil the
    // higher bytes.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

bool receive_exactly(SOCKET socket, char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const int got = recv(socket, data + done, static_cast<int>(size - done), 0);
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

// The length is separate from the data, so a frame can announce more or fewer bytes than it
// carries.
std::string service_frame_with_length(std::int32_t type, std::uint32_t length, const std::string& data) {
    std::string frame;
    put_u32(frame, static_cast<std::uint32_t>(type));
    put_u32(frame, length);
    return frame + data;
}

std::string service_frame(std::int32_t type, const std::string& data) {
    return service_frame_with_length(type, static_cast<std::uint32_t>(data.size()), data);
}

sim_print_service::sim_print_service() {
    const loopback_listener listener = open_loopback_listener(4);
    m_listener = listener.socket;
    m_port = listener.port;
}

sim_print_service::~sim_print_service() {
    close_connection();
    close_listener();
    // When no connection was accepted there is no thread to join.
    if (m_reader.joinable())
        m_reader.join();
}

bool sim_print_service::accept_connection(int timeout_ms) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(m_listener, &readable);
    // Splits the time into seconds and microseconds: 1500 ms becomes 1 and 500000.
    timeval timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    if (select(0, &readable, nullptr, nullptr, &timeout) != 1)
        return false;
    m_connection = accept(m_listener, nullptr, nullptr);
    if (m_connection == INVALID_SOCKET)
        return false;
    // Started after m_connection is set, because the reader copies it first.
    m_reader = std::thread([this] { reader(); });
    return true;
}

bool sim_print_service::send_bytes(const std::string& bytes, std::size_t piece) {
    if (piece == 0)
        piece = bytes.size();
    for (std::size_t done = 0; done < bytes.size(); done += piece) {
        // The last piece may be shorter: 10 bytes in pieces of 4 go out as 4, 4 and 2.
        const int size = static_cast<int>(std::min(piece, bytes.size() - done));
        if (send(m_connection, bytes.data() + done, size, 0) != size)
            return false;
        // The pause makes it likely that the receiver sees the pieces separately.
        if (piece < bytes.size())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void sim_print_service::close_connection() {
    if (m_connection != INVALID_SOCKET) {
        // Shutting down first ends a receive still blocked in the reader. Resetting the member
        // makes a second call do nothing.
        shutdown(m_connection, SD_BOTH);
        closesocket(m_connection);
        m_connection = INVALID_SOCKET;
    }
}

void sim_print_service::close_listener() {
    if (m_listener != INVALID_SOCKET) {
        closesocket(m_listener);
        m_listener = INVALID_SOCKET;
    }
}

void sim_print_service::reader() {
    // Works on its own copy because close_connection overwrites the member.
    const SOCKET connection = m_connection;
    for (;;) {
        char header[12];
        if (!receive_exactly(connection, header, sizeof header))
            break;
        // The header holds the type, the name length and the body length at offsets 0, 4 and 8. A
        // frame is recorded only once its name and body have arrived in full.
        received_frame frame{static_cast<std::int32_t>(get_u32(header)), {}, {}};
        frame.name.resize(get_u32(header + 4));
        frame.body.resize(get_u32(header + 8));
        if (!receive_exactly(connection, frame.name.data(), frame.name.size()) ||
            !receive_exactly(connection, frame.body.data(), frame.body.size()))
            break;
        std::lock_guard<std::mutex> hold(m_lock);
        m_frames.push_back(std::move(frame));
        m_changed.notify_all();
    }
    std::lock_guard<std::mutex> hold(m_lock);
    // Set whenever receiving ends, so also after close_connection on this side.
    m_peerClosed = true;
    m_changed.notify_all();
}

bool sim_print_service::wait_for_frames(std::size_t count, int timeout_ms) {
    std::unique_lock<std::mutex> hold(m_lock);
    return m_changed.wait_for(hold, std::chrono::milliseconds(timeout_ms), [&] { return m_frames.size() >= count; });
}

std::vector<received_frame> sim_print_service::frames() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_frames;
}

bool sim_print_service::peer_closed() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_peerClosed;
}

bool sim_print_service::wait_for_peer_close(int timeout_ms) {
    std::unique_lock<std::mutex> hold(m_lock);
    return m_changed.wait_for(hold, std::chrono::milliseconds(timeout_ms), [&] { return m_peerClosed; });
}
