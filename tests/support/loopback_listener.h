#pragma once
#include <winsock2.h>

// A listening TCP socket on 127.0.0.1 at a free port (Winsock started once).
struct loopback_listener {
    SOCKET socket;
    int port;
};
loopback_listener open_loopback_listener(int backlog);
