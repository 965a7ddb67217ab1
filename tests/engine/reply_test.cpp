#include <gtest/gtest.h>

#include "reply_format.h"
#include "url_host.h"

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
    EXPECT_FALSE(hosts_equal("[", "{")); // 0x5B and 0x7B differ by 0x20 but are no letters
}

TEST(reply, splits_the_event_text_at_its_first_colon) {
    const struct {
        const char* text;
        const char* channel;
        const char* name;
    } cases[] = {{"c1:cfg", "c1", "cfg"}, {"plain", "plain", "plain"}, {":e", "", "e"},
                 {"c:", "c", ""}, {"a:b:c", "a", "b:c"}};
    for (const auto& c : cases) {
        const event_target target = split_event_text(c.text);
        EXPECT_EQ(target.channel, c.channel) << c.text;
        EXPECT_EQ(target.event_name, c.name) << c.text;
    }
}

TEST(reply, body_bytes) {
    EXPECT_EQ(make_reply_body(0, "x"), "{\"data\":0,\"event\":\"x\"}\n");
    EXPECT_EQ(make_reply_body(0, "x").size(), 23u);
    EXPECT_EQ(make_reply_body(100, "x").size(), 25u);
    EXPECT_EQ(make_reply_body(0, "q\"b\\t\t\b\f\n\r\x01\x1B/\xE4\xB8\xAD"),
              "{\"data\":0,\"event\":\"q\\\"b\\\\t\\t\\b\\f\\n\\r\\u0001\\u001B/\xE4\xB8\xAD\"}\n");
    EXPECT_EQ(make_reply_body(0, ""), "{\"data\":0,\"event\":\"\"}\n");
}

} // namespace
