#pragma once
// A loopback HTTP server for tests that says what it expects: listens on
// 127.0.0.1 at a free port, and a test declares each request it expects (the
// request line's target, query included), the exact bytes to answer it with,
// written at once or a piece at a time, or no answer at all, and how many
// times it comes. A request that no expectation takes fails the test and is
// answered "HTTP/1.1 404 Not Found" with "Content-Length: 0"; when the server
// ends, so does every expectation that came fewer times than declared.
// Each connection's request is read up to the empty line that ends its header
// block; an answered connection is closed after the answer, an unanswered one
// held open until the server ends.
// Records every connection's raw request bytes. All members are thread-safe.
#include <winsock2.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_timeouts.h"

// Adds a failure to the running GoogleTest test.
void add_test_failure(const std::string& failure);

class http_test_server {
public:
    // How many times an expected request comes.
    struct times {
        std::size_t at_least;
        std::size_t at_most;
    };
    static times exactly(std::size_t count) { return {count, count}; }
    static times at_least(std::size_t count) { return {count, SIZE_MAX}; }

    // Where a request that was not expected, and an expectation not met, are
    // reported; from the server's own threads for the first, from the
    // destructor for the second.
    using failure_report = std::function<void(const std::string& failure)>;

    explicit http_test_server(failure_report report = add_test_failure);
    // Stops accepting, drops the connections still open, joins every thread,
    // then reports each expectation not met.
    ~http_test_server();
    http_test_server(const http_test_server&) = delete;
    http_test_server& operator=(const http_test_server&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string url(const std::string& path = "/") const;

    // A request for path, answered with the bytes, byte for byte (empty bytes:
    // closed at once). Expectations for one path are taken in the order they
    // were declared, each up to its most.
    void expect(const std::string& path, const std::string& bytes, times count = exactly(1));
    // The same, the bytes written piece_bytes at a time, each piece after a
    // pause; the writing stops when the client has gone or the server ends.
    void expect_trickled(const std::string& path, const std::string& bytes, std::size_t piece_bytes,
                         std::chrono::milliseconds pause, times count = exactly(1));
    // A request for path that is read and never answered.
    void expect_unanswered(const std::string& path, times count = exactly(1));

    // Connections accepted so far, expected or not, with a whole request or not.
    std::size_t request_count();
    // Each connection's bytes as received, in the order of acceptance.
    std::vector<std::string> requests();
    // Waits until count connections have been accepted; false after the time-out.
    bool wait_for_requests(std::size_t count, int timeout_ms = test_timeouts::soon_ms);

private:
    struct answer {
        std::optional<std::string> bytes;  // nothing: never answered
        std::size_t piece_bytes = 0;       // 0: all at once
        std::chrono::milliseconds pause{0};
    };
    struct expectation {
        std::string path;
        answer reply;
        times count;
        std::size_t seen = 0;
    };

    void add_expectation(const std::string& path, const answer& reply, times count);
    void accept_loop();
    void serve(SOCKET connection, std::size_t index);
    std::optional<std::string> read_request(SOCKET connection, std::size_t index);
    answer answer_for(const std::string& request);
    void send_answer(SOCKET connection, const answer& reply);
    bool wait_readable(SOCKET socket);
    void drain_until_closed(SOCKET connection);

    failure_report m_report;
    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_stopping = false;
    std::vector<expectation> m_expected;
    std::vector<std::string> m_requests;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};
