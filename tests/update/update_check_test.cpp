#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "engine/settings/engine_settings.h"
#include "engine/update/update_service.h"
#include "tests/support/failing_allocations.h"
#include "tests/support/http_test_server.h"
#include "tests/support/running_update_loop.h"
#include "tests/support/scoped_setting.h"
#include "tests/support/test_files.h"
#include "tests/support/test_timeouts.h"

namespace {

using namespace std::chrono_literals;

// The service with minutes of 20 ms, its check loop run by the tests that need one.
class update_check : public ::testing::Test {
protected:
    // Checks of /info.json, which offers the running version: they find nothing to install.
    void expect_checks(http_test_server::times count) {
        http.expect("/info.json", http_ok("{\"version\":\"1.0\",\"download\":\"http://x/s.exe\"}"), count);
    }
    // Keeps doing something every 50 ms for the given time.
    template <typename Action>
    void every_50ms_for(std::chrono::milliseconds total, Action action) {
        for (auto end = std::chrono::steady_clock::now() + total; std::chrono::steady_clock::now() < end;) {
            action();
            std::this_thread::sleep_for(50ms);
        }
    }

    scoped_setting<unsigned> short_minutes{current_settings.minute_milliseconds, 20u};
    scoped_setting<int> short_timeout{current_settings.http_timeout_seconds, test_timeouts::short_http_seconds};
    http_test_server http;
    update_service service{"1.0"};
};

// No request is expected: any fetch fails the test.
TEST_F(update_check, nothing_is_fetched_before_a_url_is_configured) {
    service.configure("", 1);
    const running_update_loop loop(service);
    std::this_thread::sleep_for(std::chrono::milliseconds(test_timeouts::quiet_ms));
    EXPECT_FALSE(service.check_for_update());
}

TEST_F(update_check, the_interval_times_checks) {
    expect_checks(http_test_server::at_least(3));
    service.configure(http.url("/info.json"), 2);
    const running_update_loop loop(service);
    EXPECT_TRUE(http.wait_for_requests(3));
}

// No request is expected: a timed check fails the test.
TEST_F(update_check, an_interval_of_zero_stops_timed_checks) {
    service.configure(http.url("/info.json"), 0);
    const running_update_loop loop(service);
    std::this_thread::sleep_for(400ms);
}

TEST_F(update_check, wake_ups_and_messages_restart_the_interval) {
    expect_checks(http_test_server::at_least(1));
    service.configure(http.url("/info.json"), 25);  // 500 ms, ten times the pace of the wake-ups
    const running_update_loop loop(service);
    every_50ms_for(600ms, [&] { SetEvent(service.wake_event.get()); });
    EXPECT_EQ(http.request_count(), 0u) << "each wake-up starts the wait afresh";
    every_50ms_for(600ms, [&] { PostThreadMessageW(loop.thread_id(), WM_NULL, 0, 0); });
    EXPECT_EQ(http.request_count(), 0u) << "each message starts the wait afresh";
    EXPECT_TRUE(http.wait_for_requests(1)) << "left alone, the wait times out";
}

TEST_F(update_check, a_second_check_while_one_runs_returns_at_once) {
    http.expect_unanswered("/slow.json");
    expect_checks(http_test_server::exactly(1));
    service.configure(http.url("/slow.json"), 0);
    auto first = std::async(std::launch::async, [this] { return service.check_for_update(); });
    ASSERT_TRUE(http.wait_for_requests(1));
    EXPECT_FALSE(service.check_for_update());
    EXPECT_EQ(first.wait_for(0ms), std::future_status::timeout) << "the second check did not wait for the first";
    EXPECT_FALSE(first.get());  // no answer within the time-out

    // The flag is cleared again: the next check fetches.
    service.configure(http.url("/info.json"), 0);
    EXPECT_FALSE(service.check_for_update());
}

TEST_F(update_check, a_check_that_fails_right_after_taking_the_flag_still_clears_it) {
    expect_checks(http_test_server::exactly(1));  // the next check fetches
    service.configure(http.url("/info.json"), 0);
    bool escaped = false;
    {
        const failing_allocations no_memory;  // the copy of the URL fails
        try {
            service.check_for_update();
        } catch (const std::bad_alloc&) {
            escaped = true;
        }
    }
    EXPECT_TRUE(escaped);
    EXPECT_FALSE(service.check_for_update());
}

TEST_F(update_check, documents_without_an_offer_start_nothing) {
    const char* documents[] = {
        "{\"version\":\"2.0\"}",
        "[\"version\",\"download\"]",
        "{\"version\":2,\"download\":\"http://x/s.exe\"}",
        "{\"version\":\"1.0\",\"download\":\"http://x/s.exe\"}",
        "{\"version\":null,\"download\":\"http://x/s.exe\"}",
        "",
    };
    for (const char* document : documents) {
        http.expect("/doc.json", http_ok(document));
        service.configure(http.url("/doc.json"), 0);
        EXPECT_FALSE(service.check_for_update()) << document;
    }
}

}  // namespace
