#pragma once
#include <winsock2.h>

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
