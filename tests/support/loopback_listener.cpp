#include "tests/support/loopback_listener.h"

namespace {

struct winsock_init {
    winsock_init() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
};

loopback_listener bind_loopback() {
    // A function-local static runs its constructor on the first call only, before the first socket
    // is made.
    static winsock_init init;
    const SOCKET bound = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int size = sizeof address;
    // The zeroed address asked for port 0, meaning any free one; this reads back which was given.
    getsockname(bound, reinterpret_cast<sockaddr*>(&address), &size);
    return {bound, ntohs(address.sin_port)};
}

}  // namespace

loopback_listener open_loopback_listener(int backlog) {
    const loopback_listener listener = bind_loopback();
    listen(listener.socket, backlog);
    return listener;
}

refusing_port::refusing_port() {
    const loopback_listener bound = bind_loopback();
    m_socket = bound.socket;
    m_port = bound.port;
}

refusing_port::~refusing_port() {
    closesocket(m_socket);
}

resetting_port::resetting_port() : m_listener(open_loopback_listener(4)) {
    m_resetter = std::thread([listener = m_listener.socket] {
        const linger reset_on_close{1, 0};
        for (SOCKET connection; (connection = accept(listener, nullptr, nullptr)) != INVALID_SOCKET;) {
            setsockopt(connection, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset_on_close),
                       sizeof reset_on_close);
            closesocket(connection);
        }
    });
}

resetting_port::~resetting_port() {
    closesocket(m_listener.socket);  // ends the waiting accept
    m_resetter.join();
}
