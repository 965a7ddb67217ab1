#pragma once
#include <cstddef>
#include <string>

// The engine's settings beyond the command line and the print service's
// requests. Build-time defaults; the program reads no registry or environment
// for them, and tests replace fields of current_settings.
struct engine_settings {
    std::string expected_publisher;      // UTF-8: the publisher an installer's signature must name
    int http_timeout_seconds;            // bounds every wait of an HTTP fetch
    unsigned http_min_bytes_per_second;  // the lowest rate a response must keep over each whole time-out; 0: none
    int http_deadline_seconds;           // bounds a whole HTTP fetch, however steady; 0: none
    std::size_t package_info_max_bytes;  // a larger package-information document is not read and offers nothing
    unsigned minute_milliseconds;        // the length of a minute of the check interval
    unsigned service_quit_timeout_ms;    // how long the print service may take to quit for an install
    unsigned new_version_timeout_ms;     // how long the installer and the new version may take to be ready
};

extern engine_settings current_settings;
