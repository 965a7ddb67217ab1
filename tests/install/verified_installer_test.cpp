#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "engine/dispatch/message_dispatch.h"
#include "engine/link/proxy_client.h"
#include "engine/settings/engine_settings.h"
#include "engine/update/update_service.h"
#include "tests/support/download_folder_files.h"
#include "tests/support/http_test_server.h"
#include "tests/support/owned_mutex.h"
#include "tests/support/running_update_loop.h"
#include "tests/support/scoped_setting.h"
#include "tests/support/sim_print_service.h"
#include "tests/support/test_files.h"
#include "tests/support/test_timeouts.h"
#include "win/scoped_handle.h"

namespace {

// The engine as the updater runs it: the check loop on a thread of its own,
// with minutes of 20 ms, and the link to a simulated print service handing
// every request to the real dispatcher on the receive thread.
class verified_installer : public ::testing::Test {
protected:
    void SetUp() override {
        proxy_client_instance = std::make_shared<proxy_client>(on_proxy_message);
        ASSERT_TRUE(proxy_client_instance->connect(service.port()));
        ASSERT_TRUE(service.accept_connection());
        loop.emplace(updater);
    }
    void TearDown() override {
        updater.request_stop();  // the loop ends once a running install has returned
        print_service_running.release();
        loop.reset();
        proxy_client_instance->close();
    }

    scoped_setting<std::string> publisher{current_settings.expected_publisher, "Print Service Test Publisher"};
    scoped_setting<unsigned> short_minutes{current_settings.minute_milliseconds, 20u};
    scoped_setting<unsigned> quit_timeout{current_settings.service_quit_timeout_ms, test_timeouts::whole_update_ms};
    scoped_setting<unsigned> ready_timeout{current_settings.new_version_timeout_ms, test_timeouts::install_step_ms};
    scoped_setting<int> short_timeout{current_settings.http_timeout_seconds, 5};
    const download_folder_files files{"setup-2.1.exe", "setup-2.1.exe.args"};
    const std::string installer = files.path("setup-2.1.exe");
    owned_mutex print_service_running{L"SINGLE_INSTANCE"};
    sim_print_service service;
    http_test_server http;
    update_service updater{"1.0"};
    std::optional<running_update_loop> loop;
};

// After the quit request, while the install waits for the print service to
// let its mutex go, the service asks for a setup package that would be saved
// over the verified installer. That save fails, the setup's event is still
// signalled, and the installer that runs is the signed one.
TEST_F(verified_installer, a_setup_package_saved_under_its_name_does_not_replace_it) {
    const std::string signed_installer = build_fixture("installers\\signed-expected.exe");
    ASSERT_FALSE(signed_installer.empty());
    http.expect("/setup.exe", http_ok(signed_installer));
    http.expect("/info.json", http_ok("{\"version\":\"2.1\",\"download\":\"" + http.url("/setup.exe") + "\"}"));
    http.expect("/other/setup-2.1.exe", http_ok(build_fixture("installers\\unsigned.exe")));
    updater.configure(http.url("/info.json"), 1);  // a timed check, so the receive thread stays free

    ASSERT_TRUE(service.wait_for_frames(1, test_timeouts::install_step_ms));
    ASSERT_EQ(service.frames()[0].type, 3) << "the quit request comes after the signature check";
    const scoped_handle setup_done(CreateEventW(nullptr, TRUE, FALSE, L"verified-installer-test-setup"));
    ASSERT_TRUE(service.send_request("{\"method\":\"setup\",\"url\":\"" + http.url("/other/setup-2.1.exe") +
                                     "\",\"dest\":null,\"event\":\"verified-installer-test-setup\"}"));
    EXPECT_EQ(WaitForSingleObject(setup_done.get(), test_timeouts::install_step_ms), static_cast<DWORD>(WAIT_OBJECT_0));

    updater.request_stop();
    print_service_running.release();
    EXPECT_TRUE(loop->ended_within(std::chrono::milliseconds(test_timeouts::whole_update_ms)));
    EXPECT_TRUE(read_file(installer) == signed_installer) << "the setup's save must fail";
    EXPECT_FALSE(read_file(installer + ".args").empty()) << "the installer ran";
}

}  // namespace
