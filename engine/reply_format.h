#pragma once
#include <string>

// A request's "event" text split at its first colon; without a colon both
// parts are the whole text.
struct event_target {
    std::string channel;
    std::string event_name;
};
event_target split_event_text(const std::string& event_text);

// {"data":N,"event":"..."} and a line feed, the event name's bytes kept as received.
std::string make_reply_body(long long data, const std::string& event_name);
