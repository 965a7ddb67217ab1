#include "reply_format.h"

#include "json_escape.h"

event_target split_event_text(const std::string& event_text) {
    const std::size_t colon = event_text.find(':');
    if (colon == std::string::npos)
        return {event_text, event_text};
    return {event_text.substr(0, colon), event_text.substr(colon + 1)};
}

std::string make_reply_body(long long data, const std::string& event_name) {
    // JsonCpp's writers escape in lower-case hex and turn non-ASCII into \u
    // escapes; the print service expects the request's bytes back, so the
    // layout is written here.
    return "{\"data\":" + std::to_string(data) + ",\"event\":\"" + escape_json_bytes(event_name) +
           "\"}\n";
}
