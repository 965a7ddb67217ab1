#pragma once
// A loopback HTTP server for tests: listens on 127.0.0.1 at a free port,
// reads each connection's request up to the empty line that ends its header
// block, then writes the exact bytes set for the request line's target (or
// the default), at once or a piece at a time, and closes the connection, or
// holds it open unanswered.
// Records every connection's raw request bytes. All members are thread-safe.
#include <winsock2.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class http_test_server {
public:
    http_test_server();
    // Stops accepting, drops the connections still open and joins every thread.
    ~http_test_server();
    http_test_server(const http_test_server&) = delete;
    http_test_server& operator=(const http_test_server&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string url(const std::string& path = "/") const;

    // The bytes written, byte for byte, in answer to a request for path (the
    // request line's target, query included). Empty bytes: closed at once.
    void set_response(const std::string& path, const std::string& bytes);
    // The same bytes written piece_bytes at a time, each piece after a pause;
    // the writing stops when the client has gone or the server ends.
    void set_trickled_response(const std::string& path, const std::string& bytes, std::size_t piece_bytes,
                               std::chrono::milliseconds pause);
    // For every path without a response of its own; at first
    // "HTTP/1.1 404 Not Found" with "Content-Length: 0".
    void set_default_response(const std::string& bytes);
    // Requests for path, or for every path without a response of its own,
    // are read and never answered; the connection stays open until the
    // server ends.
    void set_unanswered(const std::string& path);
    void set_unanswered_by_default();

    // Connections accepted so far; each is one request.
    std::size_t request_count();
    // Each connection's bytes as received, in the order of acceptance.
    std::vector<std::string> requests();
    // Waits until count connections have been accepted; false after the time-out.
    bool wait_for_requests(std::size_t count, int timeout_ms = 10000);

private:
    struct answer {
        std::optional<std::string> bytes;  // nothing: never answered
        std::size_t piece_bytes = 0;       // 0: all at once
        std::chrono::milliseconds pause{0};
    };

    void accept_loop();
    void serve(SOCKET connection, std::size_t index);
    std::optional<std::string> read_request(SOCKET connection, std::size_t index);
    answer answer_for(const std::string& request);
    void send_answer(SOCKET connection, const answer& reply);
    bool wait_readable(SOCKET socket);
    void drain_until_closed(SOCKET connection);

    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_stopping = false;
    std::map<std::string, answer> m_answers;
    answer m_defaultAnswer;
    std::vector<std::string> m_requests;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};
