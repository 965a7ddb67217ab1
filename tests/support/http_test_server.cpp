#include "tests/support/http_test_server.h"

#include <gtest/gtest.h>

#include "tests/support/loopback_listener.h"

#include <chrono>
#include <utility>

namespace {

// How often blocked waits look whether the server is ending.
constexpr long poll_microseconds = 20 * 1000;

// The answer to a request that was not expected.
const char* const not_found = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";

// send may take only part of the bytes, so the loop continues from where it stopped. Empty input
// succeeds without a call.
bool send_all(SOCKET socket, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const int sent = send(socket, bytes.data() + done, static_cast<int>(bytes.size() - done), 0);
        if (sent <= 0)
            return false;
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

// The request line's target: the text between its first two spaces.
std::string request_target(const std::string& request) {
    const std::string line = request.substr(0, request.find("\r\n"));
    // For "GET /a?b HTTP/1.1" the spaces are at 3 and 8, so 8 - 3 - 1 = 4 characters from position
    // 4 give "/a?b". Without a second space the rest of the line is taken.
    const std::size_t first = line.find(' ');
    if (first == std::string::npos)
        return {};
    const std::size_t second = line.find(' ', first + 1);
    return line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

}  // namespace

void add_test_failure(const std::string& failure) {
    ADD_FAILURE() << failure;
}

http_test_server::http_test_server(failure_report report) : m_report(std::move(report)) {
    const loopback_listener listener = open_loopback_listener(SOMAXCONN);
    m_listener = listener.socket;
    m_port = listener.port;
    m_acceptor = std::thread([this] { accept_loop(); });
}

http_test_server::~http_test_server() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_acceptor.join();
    for (std::thread& connection : m_connections)
        connection.join();
    closesocket(m_listener);
    for (const expectation& expected : m_expected) {
        if (expected.seen < expected.count.at_least) {
            const bool exact = expected.count.at_least == expected.count.at_most;
            m_report("expected " + std::string(exact ? "" : "at least ") + std::to_string(expected.count.at_least) +
                     (expected.count.at_least == 1 ? " request" : " requests") + " for " + expected.path + ", " +
                     std::to_string(expected.seen) + " came");
        }
    }
}

std::string http_test_server::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void http_test_server::expect(const std::string& path, const std::string& bytes, times count) {
    add_expectation(path, answer{bytes}, count);
}

void http_test_server::expect_trickled(const std::string& path, const std::string& bytes, std::size_t piece_bytes,
                                       std::chrono::milliseconds pause, times count) {
    add_expectation(path, answer{bytes, piece_bytes, pause}, count);
}

void http_test_server::expect_unanswered(const std::string& path, times count) {
    add_expectation(path, answer{}, count);
}

void http_test_server::add_expectation(const std::string& path, const answer& reply, times count) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_expected.push_back(expectation{path, reply, count});
}

std::size_t http_test_server::request_count() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests.size();
}

std::vector<std::string> http_test_server::requests() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

// The count rises on acceptance, so the newest request may still be empty or incomplete when this
// returns.
bool http_test_server::wait_for_requests(std::size_t count, int timeout_ms) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return m_requests.size() >= count; });
}

bool http_test_server::wait_readable(SOCKET socket) {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stopping)
                return false;
        }
        fd_set readable;
        // select overwrites the set, so it is filled anew in each round.
        FD_ZERO(&readable);
        FD_SET(socket, &readable);
        timeval timeout{0, poll_microseconds};
        const int ready = select(0, &readable, nullptr, nullptr, &timeout);
        // 0 means the interval passed, so the stop flag is looked at again. A closed peer also
        // counts as readable; an error ends the wait with false.
        if (ready != 0)
            return ready == 1;
    }
}

void http_test_server::accept_loop() {
    while (wait_readable(m_listener)) {
        const SOCKET connection = accept(m_listener, nullptr, nullptr);
        if (connection == INVALID_SOCKET)
            continue;
        std::lock_guard<std::mutex> lock(m_lock);
        // The request's slot is made before its thread starts. The thread gets an index, not a
        // reference, because the vector may move its strings as it grows.
        const std::size_t index = m_requests.size();
        m_requests.emplace_back();
        m_connections.emplace_back([this, connection, index] { serve(connection, index); });
        m_changed.notify_all();
    }
}

void http_test_server::serve(SOCKET connection, std::size_t index) {
    if (const auto request = read_request(connection, index)) {
        const answer reply = answer_for(*request);
        if (reply.bytes) {
            send_answer(connection, reply);
            shutdown(connection, SD_SEND);
            // Closing before the client has closed could reset the connection.
            drain_until_closed(connection);
        } else {
            std::unique_lock<std::mutex> lock(m_lock);
            m_changed.wait(lock, [this] { return m_stopping; });
        }
    }
    closesocket(connection);
}

std::optional<std::string> http_test_server::read_request(SOCKET connection, std::size_t index) {
    std::string request;
    // Searching the whole text each time also finds an end mark split across two pieces.
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (!wait_readable(connection))
            return std::nullopt;
        char piece[4096];
        const int got = recv(connection, piece, sizeof piece, 0);
        if (got <= 0)
            return std::nullopt;
        request.append(piece, static_cast<std::size_t>(got));
        std::lock_guard<std::mutex> lock(m_lock);
        // Stored after each piece, so even a request that breaks off is recorded as far as it
        // came.
        m_requests[index] = request;
    }
    return request;
}

http_test_server::answer http_test_server::answer_for(const std::string& request) {
    const std::string target = request_target(request);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (expectation& expected : m_expected) {
            if (expected.path == target && expected.seen < expected.count.at_most) {
                ++expected.seen;
                return expected.reply;
            }
        }
    }
    // Reported before the answer goes out, so the failure is in before the client has its response.
    m_report("unexpected request: " + request.substr(0, request.find("\r\n")));
    return answer{not_found};
}

void http_test_server::send_answer(SOCKET connection, const answer& reply) {
    const std::string& bytes = *reply.bytes;
    if (reply.piece_bytes == 0) {
        send_all(connection, bytes);
        return;
    }
    for (std::size_t done = 0; done < bytes.size(); done += reply.piece_bytes) {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            if (m_changed.wait_for(lock, reply.pause, [this] { return m_stopping; }))
                return;
        }
        if (!send_all(connection, bytes.substr(done, reply.piece_bytes)))
            return;
    }
}

void http_test_server::drain_until_closed(SOCKET connection) {
    char piece[4096];
    while (wait_readable(connection) && recv(connection, piece, sizeof piece, 0) > 0) {
    }
}
