#include <gtest/gtest.h>

#include "tests/support/loopback_listener.h"
#include "tests/support/sim_print_service.h"
#include "tests/support/test_timeouts.h"
#include "tests/support/updater_process.h"

namespace {

int exit_code(DWORD code) {
    return static_cast<int>(code);
}

std::wstring port_option(const sim_print_service& service) {
    return L"-port:" + std::to_wstring(service.port());
}

TEST(updater_startup, fails_with_minus_one_when_nothing_listens) {
    const refusing_port refusing;
    for (const std::wstring& arguments :
         {std::wstring(), std::wstring(L"-port:0"), L"-port:" + std::to_wstring(refusing.port())}) {
        updater_process updater(arguments);
        ASSERT_TRUE(updater.started());
        EXPECT_EQ(exit_code(updater.wait()), -1) << std::string(arguments.begin(), arguments.end());
        EXPECT_EQ(updater.console_output(), "");
    }
}

TEST(updater_startup, greets_the_service_and_ends_with_the_link) {
    sim_print_service service;
    updater_process updater(L"-tab:7 -owner:me -version:1.0 " + port_option(service));
    ASSERT_TRUE(service.accept_connection());
    ASSERT_TRUE(service.wait_for_frames(1));
    const received_frame hello = service.frames()[0];
    EXPECT_EQ(hello.type, 0);
    EXPECT_EQ(hello.name, "7");
    EXPECT_EQ(hello.body, "HELLO");
    EXPECT_EQ(updater.wait(test_timeouts::quiet_ms), STILL_ACTIVE) << "the run lasts as long as the link";
    service.close_connection();
    EXPECT_EQ(exit_code(updater.wait()), 0);
    EXPECT_EQ(updater.console_output(), "");
    EXPECT_EQ(service.frames().size(), 1u);
}

TEST(updater_startup, an_empty_tab_gives_a_hello_without_name_bytes) {
    sim_print_service service;
    updater_process updater(L"-tab: -tab " + port_option(service));
    ASSERT_TRUE(service.accept_connection());
    ASSERT_TRUE(service.wait_for_frames(1));
    EXPECT_EQ(service.frames()[0].name, "");
    EXPECT_EQ(service.frames()[0].body, "HELLO");
    service.close_connection();
    EXPECT_EQ(exit_code(updater.wait()), 0);
}

// The reset can only follow the connection, so now and then (a few runs in a
// thousand) the hello is written before the reset arrives, and that run
// rightly ends with 0 once the link fails. A few runs are allowed for that.
TEST(updater_startup, a_service_that_resets_at_once_fails_the_hello_with_minus_one) {
    const resetting_port resetting;
    int code = 0;
    for (int run = 0; run < 5 && code == 0; ++run) {
        updater_process updater(L"-port:" + std::to_wstring(resetting.port()));
        code = exit_code(updater.wait());
        EXPECT_EQ(updater.console_output(), "");
    }
    EXPECT_EQ(code, -1);
}

TEST(updater_startup, the_port_uses_its_low_16_bits) {
    sim_print_service service;
    updater_process updater(L"-port:" + std::to_wstring(65536 + service.port()));
    ASSERT_TRUE(service.accept_connection());
    ASSERT_TRUE(service.wait_for_frames(1));
    service.close_connection();
    EXPECT_EQ(exit_code(updater.wait()), 0);
}

}  // namespace
