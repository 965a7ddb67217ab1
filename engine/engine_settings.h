#pragma once
#include <string>

// The engine's settings beyond the command line and the print service's
// requests. Build-time defaults; the program reads no registry or environment
// for them, and tests replace fields of current_settings.
struct engine_settings {
    std::string expected_publisher;    // the publisher an installer's signature must name
    int http_timeout_seconds;          // bounds every wait of an HTTP fetch
    unsigned minute_milliseconds;      // the length of a minute of the check interval
};

extern engine_settings current_settings;
