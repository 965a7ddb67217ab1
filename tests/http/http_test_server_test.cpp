// The test server itself: a harness that never fails would hide the faults it is there to show.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/http/http_get.h"
#include "tests/support/http_test_server.h"
#include "tests/support/loopback_exchange.h"
#include "tests/support/test_files.h"

namespace {

// Failures as the server reports them, from any of its threads.
class failure_log {
public:
    http_test_server::failure_report report() {
        return [this](const std::string& failure) {
            std::lock_guard<std::mutex> hold(m_lock);
            m_failures.push_back(failure);
        };
    }
    std::vector<std::string> failures() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_failures;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_failures;
};

std::string body_of(const std::string& url) {
    const auto response = http_get(url);
    return response ? response->content.string() : "no response";
}

}  // namespace

TEST(http_test_server, expectations_of_one_path_answer_in_their_order_each_as_often_as_declared) {
    failure_log log;
    {
        http_test_server server(log.report());
        server.expect("/a", http_ok("first"), http_test_server::exactly(2));
        server.expect("/a", http_ok("then"), http_test_server::at_least(1));
        server.expect("/b?x=1", http_ok("query"));
        EXPECT_EQ(body_of(server.url("/a")), "first");
        EXPECT_EQ(body_of(server.url("/b?x=1")), "query");
        EXPECT_EQ(body_of(server.url("/a")), "first");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(body_of(server.url("/a")), "then");
    }
    EXPECT_EQ(log.failures(), std::vector<std::string>{});
}

TEST(http_test_server, an_unexpected_request_fails_at_once_and_is_answered_not_found) {
    failure_log log;
    http_test_server server(log.report());
    server.expect("/once", http_ok("body"));
    EXPECT_EQ(body_of(server.url("/once")), "body");
    EXPECT_EQ(loopback_exchange(server.port(), "GET /once HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"),
              "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(log.failures(), std::vector<std::string>{"unexpected request: GET /once HTTP/1.1"})
        << "reported before the answer went out";
    http_get(server.url("/other?q"));
    EXPECT_EQ(log.failures().back(), "unexpected request: GET /other?q HTTP/1.1");
}

TEST(http_test_server, expected_requests_that_never_came_fail_when_it_ends) {
    failure_log log;
    {
        http_test_server server(log.report());
        server.expect("/twice", http_ok("x"), http_test_server::exactly(2));
        server.expect("/never", http_ok("x"));
        server.expect_unanswered("/silent", http_test_server::at_least(1));
        http_get(server.url("/twice"));
        EXPECT_EQ(log.failures(), std::vector<std::string>{}) << "nothing is reported before the end";
    }
    EXPECT_EQ(log.failures(), (std::vector<std::string>{"expected 2 requests for /twice, 1 came",
                                                        "expected 1 request for /never, 0 came",
                                                        "expected at least 1 request for /silent, 0 came"}));
}

TEST(http_test_server, reports_to_the_running_test_by_default) {
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        {
            http_test_server server;
            http_get(server.url("/unexpected"));
        },
        "unexpected request: GET /unexpected HTTP/1.1");
    EXPECT_NONFATAL_FAILURE(
        {
            http_test_server server;
            server.expect("/expected", http_ok("x"));
        },
        "expected 1 request for /expected, 0 came");
}
