#include "tests/support/loopback_exchange.h"

#include <winsock2.h>

std::string loopback_exchange(int port, const std::string& bytes, int timeout_ms) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return {};
    std::string received;
    const SOCKET connection = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    const DWORD timeout = static_cast<DWORD>(timeout_ms);
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(connection, bytes.data(), static_cast<int>(bytes.size()), 0) == static_cast<int>(bytes.size())) {
        char piece[4096];
        for (int got; (got = recv(connection, piece, sizeof piece, 0)) > 0;)
            received.append(piece, static_cast<std::size_t>(got));
    }
    closesocket(connection);
    WSACleanup();
    return received;
}
