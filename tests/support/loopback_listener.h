#pragma once
#include <winsock2.h>

#include <thread>

// A listening TCP socket on 127.0.0.1 at a free port (Winsock started once).
struct loopback_listener {
    SOCKET socket;
    int port;
};
loopback_listener open_loopback_listener(int backlog);

// A loopback port that refuses connections for as long as this object lives:
// bound but not listening, so no other test can take it meanwhile.
class refusing_port {
public:
    refusing_port();
    ~refusing_port();
    refusing_port(const refusing_port&) = delete;
    refusing_port& operator=(const refusing_port&) = delete;
    int port() const { return m_port; }

private:
    SOCKET m_socket;
    int m_port;
};

// A loopback port whose listener resets every connection as soon as it is
// made: a thread already waits in accept, and each socket it gets is closed
// with a linger time of 0, which sends a reset in place of an orderly close.
class resetting_port {
public:
    resetting_port();
    ~resetting_port();
    resetting_port(const resetting_port&) = delete;
    resetting_port& operator=(const resetting_port&) = delete;
    int port() const { return m_listener.port; }

private:
    loopback_listener m_listener;
    std::thread m_resetter;
};
