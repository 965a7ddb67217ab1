#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/http/http_get.h"
#include "engine/settings/engine_settings.h"
#include "tests/support/http_test_server.h"
#include "tests/support/scoped_setting.h"
#include "tests/support/test_timeouts.h"

namespace {

class http_get_test : public ::testing::Test {
protected:
    std::string port_text() const { return std::to_string(server.port()); }

    http_test_server server;
};

const std::string ok_hello = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";

// The piece again and again, until the text has at least `length` bytes.
std::string repeated_to(const std::string& piece, std::size_t length) {
    std::string text;
    while (text.size() < length)
        text += piece;
    return text;
}

}  // namespace

TEST_F(http_get_test, sends_the_request_line_and_host_and_nothing_else) {
    struct exchange {
        std::string url_after_scheme;
        std::string target;
        std::string expected_request;
    };
    const std::string port = port_text();
    const std::vector<exchange> cases = {
        // A bare host sends "/"; the port is connected to but not sent.
        {"127.0.0.1:" + port, "/", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"},
        {"127.0.0.1:" + port + "/pkg/info.json", "/pkg/info.json",
         "GET /pkg/info.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"},
        // Query and fragment stay in the path, undecoded.
        {"127.0.0.1:" + port + "/a%20b/info.json?channel=beta&x=1#top", "/a%20b/info.json?channel=beta&x=1#top",
         "GET /a%20b/info.json?channel=beta&x=1#top HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"},
        // A name that resolves.
        {"localhost:" + port + "/x", "/x", "GET /x HTTP/1.1\r\nHost: localhost\r\n\r\n"},
    };
    for (const exchange& c : cases) {
        server.expect(c.target, ok_hello);
        const auto response = http_get("http://" + c.url_after_scheme);
        ASSERT_TRUE(response) << c.url_after_scheme;
        EXPECT_EQ(response->content.string(), "hello");
        EXPECT_EQ(server.requests().back(), c.expected_request);
    }
}

TEST_F(http_get_test, urls_that_do_not_fit_make_no_connection) {
    const std::string port = port_text();
    const std::vector<std::string> urls = {
        "https://127.0.0.1:" + port + "/",
        "HTTP://127.0.0.1:" + port + "/",
        "Http://127.0.0.1:" + port + "/",
        " http://127.0.0.1:" + port + "/",
        "xhttp://127.0.0.1:" + port + "/",
        "http:///127.0.0.1:" + port + "/",
        "http://",
        "http://[127.0.0.1]:" + port + "/",
        "http://[::1]:" + port + "/",
        "http://127.0.0.1:" + port + "/a\r\nX: y",
        "http://127.0.0.1:" + port + "/a\nb",
        "http://127.0.0.1:" + port + "\r/",
        "http://127.0.0.1\r\nX: y:" + port + "/",
        "http://user:password@127.0.0.1:" + port + "/",
        "http://:" + port + "/",
        "http://127.0.0.1:/",
        "http://127.0.0.1:x" + port + "/",
        "http://127.0.0.1:65536/",
        "http://127.0.0.1:" + port + "0000/",
        "",
    };
    server.expect("/last", ok_hello);
    for (const std::string& url : urls)
        EXPECT_FALSE(http_get(url)) << url;

    // Connections are accepted in order: once this one is answered, any
    // connection an earlier case made would have been counted.
    ASSERT_TRUE(http_get(server.url("/last")));
    ASSERT_EQ(server.request_count(), 1u);
    EXPECT_EQ(server.requests()[0], "GET /last HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

TEST_F(http_get_test, a_port_text_is_read_up_to_its_first_non_digit) {
    server.expect("/p", ok_hello);
    ASSERT_TRUE(http_get("http://127.0.0.1:" + port_text() + "junk/p"));
    EXPECT_EQ(server.requests()[0], "GET /p HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

TEST_F(http_get_test, a_query_right_after_the_host_belongs_to_the_host_and_does_not_resolve) {
    scoped_setting timeout{current_settings.http_timeout_seconds, test_timeouts::short_http_seconds};
    EXPECT_FALSE(http_get("http://localhost?x=1"));
}

TEST_F(http_get_test, error_statuses_and_redirects_come_back_with_their_bodies) {
    server.expect("/missing", "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 22\r\n\r\n"
                              "<html>not here</html>\n");
    // The redirect is not followed: a request for /target would be unexpected.
    server.expect("/moved", "HTTP/1.1 302 Found\r\nLocation: /target\r\nContent-Length: 5\r\n\r\nmoved");

    const auto missing = http_get(server.url("/missing"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->content.string(), "<html>not here</html>\n");

    const auto moved = http_get(server.url("/moved"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->content.string(), "moved");
}

TEST_F(http_get_test, takes_the_body_by_the_message_framing) {
    struct framing {
        const char* what;
        std::string response;
        std::string body;
    };
    const std::vector<framing> cases = {
        {"HTTP/1.0 to the end of the connection",
         "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nline 1\r\nline 2\r\n", "line 1\r\nline 2\r\n"},
        {"chunked with extensions",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
         "5;name=value\r\nhello\r\n"
         "7 ; a=\"b;c\"\r\n, world\r\n"
         "0;last\r\nX-Trailer: t\r\n\r\n",
         "hello, world"},
        {"lower-case content-length", "HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\nhelloEXTRA", "hello"},
        {"mixed-case content-length", "HTTP/1.1 200 OK\r\ncOnTeNt-LeNgTh: 3\r\n\r\nabcdef", "abc"},
        {"empty body", "HTTP/1.1 204 No Content\r\n\r\n", ""},
        {"binary body", std::string("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n\0\r\n\xff", 42),
         std::string("\0\r\n\xff", 4)},
    };
    for (const framing& c : cases) {
        server.expect("/f", c.response);
        const auto response = http_get(server.url("/f"));
        ASSERT_TRUE(response) << c.what;
        EXPECT_EQ(response->content.string(), c.body) << c.what;
        EXPECT_EQ(response->content.size(), c.body.size()) << c.what;
    }
}

TEST_F(http_get_test, interim_responses_are_passed_over_for_the_final_one) {
    // The interim responses have no body: only the final one's body is "hello" or "gone".
    struct interim {
        const char* what;
        std::string response;
        std::string body;
    };
    const std::vector<interim> cases = {
        {"100 Continue", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello"},
        {"several, with fields, before a chunked body",
         "HTTP/1.1 100 Continue\r\n\r\n"
         "HTTP/1.1 102 Processing\r\n\r\n"
         "HTTP/1.1 103 Early Hints\r\nLink: </p.css>; rel=preload\r\n\r\n"
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         "hello"},
        {"before a body to the end of the connection", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.0 200 OK\r\n\r\nhello",
         "hello"},
        {"before an error status",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", "gone"},
        // HTTP ends at a 101 on that connection: what follows is no response,
        // so the body is the 101's own, empty, and not the "hello" after it.
        {"101 is final",
         "HTTP/1.1 101 Switching Protocols\r\nUpgrade: other\r\nConnection: Upgrade\r\n\r\n"
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
         ""},
    };
    for (const interim& c : cases) {
        server.expect("/i", c.response);
        const auto response = http_get(server.url("/i"));
        ASSERT_TRUE(response) << c.what;
        EXPECT_EQ(response->content.string(), c.body) << c.what;
    }
}

TEST_F(http_get_test, large_bodies_come_whole_in_every_framing) {
    std::string body(5 * 1024 * 1024 + 123, '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>((i * 2654435761u) >> 24);
    std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (std::size_t done = 0, size = 1; done < body.size(); done += size, size = size * 3 + 1) {
        size = std::min(size, body.size() - done);
        char line[32];
        std::snprintf(line, sizeof line, "%zx\r\n", size);
        chunked += line + body.substr(done, size) + "\r\n";
    }
    chunked += "0\r\n\r\n";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body},
        {"chunked", chunked},
        {"to the end of the connection", "HTTP/1.0 200 OK\r\n\r\n" + body},
    };
    for (const auto& [what, bytes] : cases) {
        server.expect("/large", bytes);
        const auto response = http_get(server.url("/large"));
        ASSERT_TRUE(response) << what;
        EXPECT_EQ(response->content.size(), body.size()) << what;
        // What saving writes, taken before anything joins the body.
        std::string pieced;
        for (const std::string_view piece : response->content.pieces())
            pieced += piece;
        EXPECT_TRUE(pieced == body) << what;
        EXPECT_TRUE(response->content.string() == body) << what;
    }
}

TEST_F(http_get_test, broken_responses_give_no_response) {
    struct broken {
        const char* what;
        std::string response;
    };
    const std::vector<broken> cases = {
        {"closed before any byte", ""},
        {"closed inside the header block", "HTTP/1.1 200 OK\r\nContent-Len"},
        {"closed before the Content-Length body ends", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf"},
        {"Content-Length without a number", "HTTP/1.1 200 OK\r\nContent-Length: ten\r\n\r\nbody"},
        {"chunk size without a number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nbody\r\n0\r\n\r\n"},
        {"closed before the last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nbody\r\n"},
        {"no status line", "hello\r\n\r\n"},
        {"closed after an interim response", "HTTP/1.1 100 Continue\r\n\r\n"},
    };
    for (const broken& c : cases) {
        server.expect("/b", c.response);
        EXPECT_FALSE(http_get(server.url("/b"))) << c.what;
    }
}

TEST_F(http_get_test, a_server_that_never_answers_gives_no_response_after_the_time_out) {
    scoped_setting timeout{current_settings.http_timeout_seconds, 1};
    server.expect_unanswered("/silent");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(http_get(server.url("/silent")));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    // Bounded at all: without the time-out this would wait forever.
    EXPECT_LT(waited, std::chrono::seconds(20));
    EXPECT_EQ(server.requests()[0], "GET /silent HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

TEST_F(http_get_test, a_response_that_trickles_below_the_rate_floor_gives_no_response_after_one_time_out) {
    scoped_setting timeout{current_settings.http_timeout_seconds, 1};
    scoped_setting rate_floor{current_settings.http_min_bytes_per_second, 1000u};
    const std::string padding(6000, 'x');
    const std::string interims = repeated_to("HTTP/1.1 102 Processing\r\n\r\n", padding.size());
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"the body", "HTTP/1.1 200 OK\r\nContent-Length: 6000\r\n\r\n" + padding},
        {"the header block", "HTTP/1.1 200 OK\r\nX-Padding: " + padding + "\r\nContent-Length: 0\r\n\r\n"},
        {"interim responses", interims + "HTTP/1.1 204 No Content\r\n\r\n"},
    };
    for (const auto& [what, bytes] : cases) {
        // 500 bytes a second, every wait far within the time-out: 12 s in all.
        server.expect_trickled("/slow", bytes, 50, std::chrono::milliseconds(100));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(http_get(server.url("/slow"))) << what;
        const auto waited = std::chrono::steady_clock::now() - start;
        // A whole time-out from the first byte, not from the request.
        EXPECT_GE(waited, std::chrono::milliseconds(1000)) << what;
        EXPECT_LT(waited, std::chrono::seconds(8)) << what;
    }
}

TEST_F(http_get_test, a_slow_response_that_keeps_the_rate_floor_comes_whole) {
    scoped_setting timeout{current_settings.http_timeout_seconds, 2};
    scoped_setting rate_floor{current_settings.http_min_bytes_per_second, 100u};
    const std::string body(12000, 'y');
    // 4000 bytes a second for 3 s, over one time-out and well above the floor.
    server.expect_trickled("/steady", "HTTP/1.1 200 OK\r\nContent-Length: 12000\r\n\r\n" + body, 200,
                           std::chrono::milliseconds(50));
    const auto response = http_get(server.url("/steady"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->content.string(), body);
}

TEST_F(http_get_test, a_server_that_keeps_sending_above_the_rate_floor_gives_no_response_at_the_deadline) {
    scoped_setting timeout{current_settings.http_timeout_seconds, 2};
    scoped_setting rate_floor{current_settings.http_min_bytes_per_second, 100u};
    scoped_setting deadline{current_settings.http_deadline_seconds, 1};
    // Each a whole response, but one that would take 12 s at this pace.
    const std::size_t length = 6000;
    const std::string chunks = repeated_to("a\r\n0123456789\r\n", length);
    const std::string interims = repeated_to("HTTP/1.1 102 Processing\r\n\r\n", length);
    std::string fields;
    for (int i = 0; fields.size() < length; ++i)
        fields += "X-Padding-" + std::to_string(i) + ": 0123456789\r\n";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a chunked body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks + "0\r\n\r\n"},
        {"header lines", "HTTP/1.1 200 OK\r\n" + fields + "Content-Length: 0\r\n\r\n"},
        {"102 responses", interims + "HTTP/1.1 204 No Content\r\n\r\n"},
    };
    for (const auto& [what, bytes] : cases) {
        // 500 bytes a second, five times the floor, every wait far within the time-out.
        server.expect_trickled("/endless", bytes, 50, std::chrono::milliseconds(100));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(http_get(server.url("/endless"))) << what;
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << what;
    }
}

TEST_F(http_get_test, a_steady_slow_download_within_the_deadline_comes_whole) {
    scoped_setting timeout{current_settings.http_timeout_seconds, 1};
    scoped_setting rate_floor{current_settings.http_min_bytes_per_second, 100u};
    const std::string body(6000, 'z');
    // 4000 bytes a second: 1.5 s, past one time-out.
    for (const int deadline_seconds : {10, 0}) {
        scoped_setting deadline{current_settings.http_deadline_seconds, deadline_seconds};
        server.expect_trickled("/steady", "HTTP/1.1 200 OK\r\nContent-Length: 6000\r\n\r\n" + body, 100,
                               std::chrono::milliseconds(25));
        const auto response = http_get(server.url("/steady"));
        ASSERT_TRUE(response) << "deadline " << deadline_seconds;
        EXPECT_EQ(response->content.string(), body) << "deadline " << deadline_seconds;
    }
}

TEST_F(http_get_test, a_response_declared_over_the_size_limit_gives_no_response) {
    const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: ";
    server.expect("/big", header + std::to_string(SimpleWeb::max_response_bytes) + "\r\n\r\nstart of the body");
    EXPECT_FALSE(http_get(server.url("/big")));
}
