#include <gtest/gtest.h>

#include "engine/dispatch/url_host.h"

namespace {

TEST(url_host, takes_the_host_of_http_and_https_urls) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://Print.Example/pkg/info.json", "Print.Example"},
        {"HTTPS://print.example:8443/x", "print.example"},
        {"hTTp://h?q=1", "h?q=1"},
        {"http://h", "h"},
        {"ftp://h/x", ""},
        {" http://h/", ""},
        {"http:/h", ""},
        {"http:///x", ""},
        {"", ""},
        {"x\nhttp://after.newline/", "after.newline"},
    };
    for (const auto& [url, host] : cases)
        EXPECT_EQ(url_host(url), host) << url;
    const std::string long_host(200000, 'h');
    EXPECT_EQ(url_host("http://" + long_host + "/x"), long_host);
}

TEST(url_host, compares_only_ascii_letters_without_case) {
    EXPECT_TRUE(hosts_equal("Print.EXAMPLE", "print.example"));
    EXPECT_TRUE(hosts_equal("", ""));
    EXPECT_FALSE(hosts_equal("print.example", "print.example."));
    EXPECT_FALSE(hosts_equal("a", ""));
    // Bytes beyond ASCII must match exactly: C3 84 and C3 A4 are Ä and ä.
    EXPECT_FALSE(hosts_equal("\xC3\x84", "\xC3\xA4"));
    EXPECT_FALSE(hosts_equal("[", "{"));  // 0x5B and 0x7B differ by 0x20 but are no letters
}

}  // namespace
