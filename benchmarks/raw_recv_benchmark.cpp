// The floor for a download under Wine: one GET on a plain Winsock socket,
// then recv into a 64 KiB buffer until the server closes, discarding what
// comes or, given a FILE, writing each piece into it as it comes (the floor
// for a download that is saved).
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchmarks/bench_report.h"
#include "win/scoped_handle.h"

namespace {

bool send_all(SOCKET socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const int n = send(socket, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool write_all(HANDLE file, const char* bytes, int size) {
    DWORD written = 0;
    return WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr) && written == static_cast<DWORD>(size);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: raw_recv_benchmark PORT PATH [FILE]\n");
        return 2;
    }
    WSADATA wsa{};
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return 1;
    const stopwatch clock;
    scoped_file_handle file;
    if (argc == 4) {
        file.reset(CreateFileA(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            std::fprintf(stderr, "raw_recv_benchmark: cannot create the file\n");
            return 1;
        }
    }
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(std::atoi(argv[1])));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket == INVALID_SOCKET || connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        !send_all(socket, std::string("GET ") + argv[2] + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) {
        std::fprintf(stderr, "raw_recv_benchmark: cannot send the request\n");
        return 1;
    }
    std::vector<char> buffer(64 * 1024);
    std::uint64_t total = 0;
    for (;;) {
        const int n = recv(socket, buffer.data(), static_cast<int>(buffer.size()), 0);
        if (n < 0) {
            std::fprintf(stderr, "raw_recv_benchmark: recv failed\n");
            return 1;
        }
        if (n == 0)
            break;
        if (file && !write_all(file.get(), buffer.data(), n)) {
            std::fprintf(stderr, "raw_recv_benchmark: write failed\n");
            return 1;
        }
        total += static_cast<std::uint64_t>(n);
    }
    file.reset();
    const double seconds = clock.seconds();
    closesocket(socket);
    WSACleanup();
    return report_result(seconds, total);
}
