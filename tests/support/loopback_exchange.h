#pragma once
// The client side of one raw exchange with a loopback server, for tests that
// need the bytes a server answers with, status line and header block
// included, which the engine's HTTP client does not keep.
#include <string>

#include "tests/support/test_timeouts.h"

// Connects to 127.0.0.1:port, sends the bytes, and gives everything the
// server sends until it closes the connection; what has come so far when it
// stays silent for timeout_ms, and nothing when no connection is made.
std::string loopback_exchange(int port, const std::string& bytes, int timeout_ms = test_timeouts::soon_ms);
