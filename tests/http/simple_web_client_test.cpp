#include <gtest/gtest.h>

#include <boost/system/system_error.hpp>

#include <string>
#include <vector>

#include "engine/http/simple_web_client.h"
#include "tests/support/http_test_server.h"

namespace {

// Up to the end of the final response's header block, interim responses' included.
std::size_t header_block_size(const std::string& response) {
    return response.find("\r\n\r\n", response.rfind("HTTP/1.")) + 4;
}

}  // namespace

TEST(simple_web_client, a_response_may_fill_the_size_limit_but_not_pass_it) {
    struct sized {
        const char* what;
        std::string response;
        std::size_t body_size;
    };
    const std::vector<sized> cases = {
        {"Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789", 10},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6;x=y\r\n012345\r\n4\r\n6789\r\n0\r\n\r\n",
         10},
        {"to the end of the connection", "HTTP/1.0 200 OK\r\n\r\n0123456789", 10},
        {"no body", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nX-Padding: abcdefghijklmnop\r\n\r\n", 0},
        {"after interim responses",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </p.css>\r\n\r\n"
         "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789",
         10},
    };
    http_test_server server;
    for (const sized& c : cases) {
        server.expect("/sized", c.response, http_test_server::exactly(2));
        const std::size_t fill = header_block_size(c.response) + c.body_size;

        SimpleWeb::Client fitting("127.0.0.1:" + std::to_string(server.port()));
        fitting.config.max_response_size = fill;
        const auto response = fitting.request("GET", "/sized");
        ASSERT_TRUE(response) << c.what;
        EXPECT_EQ(response->content.size(), c.body_size) << c.what;

        SimpleWeb::Client too_small("127.0.0.1:" + std::to_string(server.port()));
        too_small.config.max_response_size = fill - 1;
        EXPECT_THROW(too_small.request("GET", "/sized"), boost::system::system_error) << c.what;
    }
}

TEST(simple_web_client, a_host_and_port_that_do_not_split_make_no_client) {
    // The port is not optional, and 65536 is one above the largest port there is.
    for (const char* text : {"host", ":80", "host:", "host:x80", "host:65536", "user:pw@host", "[127.0.0.1]:80"})
        EXPECT_THROW(SimpleWeb::Client{text}, std::invalid_argument) << text;
}
