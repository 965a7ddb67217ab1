#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/update/update_service.h"
#include "tests/support/running_update_loop.h"
#include "tests/support/test_timeouts.h"

namespace {

using namespace std::chrono_literals;

TEST(update_loop, a_stop_set_before_run_returns_at_once) {
    update_service service("1.0");
    service.request_stop();
    const auto started = std::chrono::steady_clock::now();
    service.run();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

TEST(update_loop, wm_quit_does_not_end_the_loop) {
    update_service service("1.0");
    running_update_loop loop(service);
    std::this_thread::sleep_for(100ms);  // the window gives the thread its queue
    ASSERT_TRUE(PostThreadMessageW(loop.thread_id(), WM_QUIT, 0, 0));
    EXPECT_FALSE(loop.ended_within(std::chrono::milliseconds(test_timeouts::quiet_ms)));
    loop.stop();
    EXPECT_TRUE(loop.ended_within(5s));
}

TEST(update_loop, a_stop_ends_the_loop_without_a_wake_event_and_without_spinning) {
    update_service service("1.0");
    service.wake_event.reset();
    running_update_loop loop(service);
    std::this_thread::sleep_for(1500ms);
    FILETIME created, exited, kernel, user;
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, loop.thread_id());
    ASSERT_TRUE(GetThreadTimes(thread, &created, &exited, &kernel, &user));
    CloseHandle(thread);
    const unsigned long long busy_100ns =
        (static_cast<unsigned long long>(user.dwHighDateTime) << 32 | user.dwLowDateTime) +
        (static_cast<unsigned long long>(kernel.dwHighDateTime) << 32 | kernel.dwLowDateTime);
    EXPECT_LT(busy_100ns, 3000000ull) << "the loop must sleep between failed waits";
    service.request_stop();
    EXPECT_TRUE(loop.ended_within(3s));
}

}  // namespace
