#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/http/simple_web_client.h"

// What a fetch takes from an "http://" URL, text unchanged and undecoded.
struct http_url {
    std::string host_and_port;  // the host part, with ":80" appended when it holds no ":"
    std::string path;           // everything after the host part, query and fragment included; "/" when empty
};

// The URL as the whole-text match of http\://([^/]+)(.*): "http://" in lower
// case at the very start, then a host part of at least one character up to
// the first "/". Nothing for any other text, and nothing when the URL holds a
// CR or LF anywhere, since either would end a line of the request.
std::optional<http_url> split_http_url(const std::string& url);

// One HTTP/1.1 GET of an "http://" URL on the calling thread. The final
// response of any status, its whole body held; an empty pointer when there
// is no response. Every wait for the server is bounded by
// current_settings.http_timeout_seconds, and once the response has begun,
// each whole time-out must bring current_settings.http_min_bytes_per_second
// for every second of it; the whole fetch is over within
// current_settings.http_deadline_seconds unless that is 0. Throws nothing.
std::shared_ptr<SimpleWeb::ClientBase::Response> http_get(const std::string& url);
