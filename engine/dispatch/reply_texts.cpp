#include "engine/dispatch/reply_texts.h"

#include <cstdio>

std::string escape_json_bytes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", byte);
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out;
}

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
    return "{\"data\":" + std::to_string(data) + ",\"event\":\"" + escape_json_bytes(event_name) + "\"}\n";
}

std::string build_start_text(const std::string& version, const std::string& owner) {
    return "{\"version\":\"" + escape_json_bytes(version) + "\",\"owner\":\"" + escape_json_bytes(owner) + "\"}";
}
