#include "engine/dispatch/url_host.h"

#include <algorithm>
#include <optional>

namespace {

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool starts_with_ignoring_case(const std::string& text, std::size_t at, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i) {
        if (at + i >= text.size())
            return false;
        if (ascii_lower(text[at + i]) != prefix[i])
            return false;
    }
    return true;
}

// The host when the text at `at` is an http or https URL with a host.
std::optional<std::string> host_at(const std::string& url, std::size_t at) {
    for (const char* scheme : {"http://", "https://"}) {
        if (!starts_with_ignoring_case(url, at, scheme))
            continue;
        const std::size_t begin = at + std::char_traits<char>::length(scheme);
        const std::size_t end = std::min(url.find_first_of("/:", begin), url.size());
        if (end > begin)
            return url.substr(begin, end - begin);
    }
    return std::nullopt;
}

}  // namespace

// The first match of ^(http|https)://([^/:]+), letters without regard to case
// and "^" at the start and after every line feed, found by hand: std::regex
// recurses once per character and a long URL would overflow the stack.
std::string url_host(const std::string& url) {
    for (std::size_t line = 0; line != std::string::npos;) {
        if (const std::optional<std::string> host = host_at(url, line))
            return *host;
        const std::size_t feed = url.find('\n', line);
        line = feed == std::string::npos ? std::string::npos : feed + 1;
    }
    return {};
}

bool hosts_equal(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i]))
            return false;
    return true;
}
