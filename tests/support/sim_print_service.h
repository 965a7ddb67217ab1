#pragma once
// A simulated print service: listens on 127.0.0.1 at a free port, accepts the
// updater's connection, records its frames (12-byte header) and writes frames
// (8-byte header) whole, in pieces or byte by byte.
#include <winsock2.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_timeouts.h"

struct received_frame {
    std::int32_t type;
    std::string name;
    std::string body;
};

// An 8-byte-header frame as the print service writes it.
std::string service_frame(std::int32_t type, const std::string& data);
std::string service_frame_with_length(std::int32_t type, std::uint32_t length, const std::string& data);

class sim_print_service {
public:
    sim_print_service();
    ~sim_print_service();
    sim_print_service(const sim_print_service&) = delete;
    sim_print_service& operator=(const sim_print_service&) = delete;

    int port() const { return m_port; }

    // Waits for the updater's connection; false after the time-out.
    bool accept_connection(int timeout_ms = test_timeouts::soon_ms);
    // Writes the bytes in pieces of the given size (0: all at once).
    bool send_bytes(const std::string& bytes, std::size_t piece = 0);
    bool send_request(const std::string& json) { return send_bytes(service_frame(2, json)); }
    // Closes the accepted connection (or the listener when nothing was accepted).
    void close_connection();
    void close_listener();

    // Waits until at least count frames have arrived; false after the time-out.
    bool wait_for_frames(std::size_t count, int timeout_ms = test_timeouts::soon_ms);
    std::vector<received_frame> frames();
    // Whether the updater has closed its end.
    bool peer_closed();
    bool wait_for_peer_close(int timeout_ms = test_timeouts::soon_ms);

private:
    void reader();

    SOCKET m_listener = INVALID_SOCKET;
    SOCKET m_connection = INVALID_SOCKET;
    int m_port = 0;
    std::thread m_reader;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<received_frame> m_frames;
    bool m_peerClosed = false;
};
