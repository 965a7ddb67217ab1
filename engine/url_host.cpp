#include "url_host.h"

#include <regex>

std::string url_host(const std::string& url) {
    static const std::regex pattern("^(http|https)://([^/:]+)",
                                    std::regex::ECMAScript | std::regex::icase |
                                        std::regex::multiline);
    std::smatch match;
    return std::regex_search(url, match, pattern) ? match[2].str() : std::string();
}

namespace {

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool hosts_equal(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i]))
            return false;
    return true;
}
