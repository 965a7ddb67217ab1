#include "engine/http/http_get.h"

#include <algorithm>

#include "engine/settings/engine_settings.h"

std::optional<http_url> split_http_url(const std::string& url) {
    // Matched by hand: std::regex's matcher recurses once per character and
    // would overflow the stack on a long URL from a downloaded document.
    static const std::string scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0 || url.find_first_of("\r\n") != std::string::npos)
        return std::nullopt;
    const std::size_t path_start = std::min(url.find('/', scheme.size()), url.size());
    if (path_start == scheme.size())
        return std::nullopt;
    http_url parts{url.substr(scheme.size(), path_start - scheme.size()), url.substr(path_start)};
    if (parts.host_and_port.find(':') == std::string::npos)
        parts.host_and_port += ":80";
    if (parts.path.empty())
        parts.path = "/";
    return parts;
}

std::shared_ptr<SimpleWeb::ClientBase::Response> http_get(const std::string& url) {
    try {
        const auto parts = split_http_url(url);
        if (!parts)
            return nullptr;
        SimpleWeb::Client client(parts->host_and_port);
        client.config.timeout = std::chrono::seconds(current_settings.http_timeout_seconds);
        client.config.min_bytes_per_second = current_settings.http_min_bytes_per_second;
        client.config.deadline = std::chrono::seconds(current_settings.http_deadline_seconds);
        return client.request("GET", parts->path);
    } catch (...) {
        // Every failure, bad host and port, network, framing, time-out or memory, is no response.
        return nullptr;
    }
}
