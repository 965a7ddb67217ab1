#pragma once
// The texts the updater writes as JSON: replies to the print service and the
// start message, escaped byte for byte by its own rules.
#include <string>

// The contents of a JSON string, byte for byte: quotation mark and backslash
// escaped, \b \f \n \r \t, other bytes below 0x20 as \u00XX in upper-case hex,
// every other byte (0x80 to 0xFF included) unchanged.
std::string escape_json_bytes(const std::string& text);

// A request's "event" text split at its first colon; without a colon both
// parts are the whole text.
struct event_target {
    std::string channel;
    std::string event_name;
};
event_target split_event_text(const std::string& event_text);

// {"data":N,"event":"..."} and a line feed, the event name's bytes kept as received.
std::string make_reply_body(long long data, const std::string& event_name);

// {"version":"...","owner":"..."} with each byte escaped so that the JSON
// reader gives both settings back byte for byte, double-byte characters included.
std::string build_start_text(const std::string& version, const std::string& owner);
