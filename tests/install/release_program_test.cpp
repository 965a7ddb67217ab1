#include <gtest/gtest.h>

#include "download_folder_files.h"
#include "http_test_server.h"
#include "sim_print_service.h"
#include "test_files.h"
#include "test_timeouts.h"
#include "updater_process.h"

namespace {

// updater.exe, the release program built beside the tests, trusts no test
// certificate: the update that updater_test.exe hands over (handover tests)
// ends here at the signature check, without a quit request or an installer run.
TEST(release_program, refuses_the_test_publishers_installer) {
    http_test_server http;
    http.expect("/setup.exe", http_ok(build_fixture("installers\\signed-expected.exe")));
    http.expect("/info.json", http_ok("{\"version\":\"3.1\",\"download\":\"" + http.url("/setup.exe") + "\"}"));
    const download_folder_files files{"setup-3.1.exe", "setup-3.1.exe.args"};
    const std::string installer = files.path("setup-3.1.exe");

    sim_print_service service;
    child_process updater(program_folder() + L"\\updater.exe",
                          L"-version:2.0 -port:" + std::to_wstring(service.port()));
    ASSERT_TRUE(service.accept_connection());
    ASSERT_TRUE(service.wait_for_frames(1));
    ASSERT_TRUE(service.send_request("{\"method\":\"configUpdate\",\"base\":\"http://127.0.0.1/\",\"params\":[{"
                                     "\"new_package_info\":\"" +
                                     http.url("/info.json") +
                                     "\"},true],"
                                     "\"event\":\"c:cfg\"}"));
    ASSERT_TRUE(service.wait_for_frames(2, test_timeouts::whole_update_ms));
    const std::vector<received_frame> frames = service.frames();
    EXPECT_EQ(frames[1].type, 1) << "the reply, and no quit request before it";
    EXPECT_EQ(frames[1].body, "{\"data\":0,\"event\":\"cfg\"}\n");
    EXPECT_EQ(GetFileAttributesA(installer.c_str()), INVALID_FILE_ATTRIBUTES) << "the refused installer is deleted";
    EXPECT_EQ(GetFileAttributesA((installer + ".args").c_str()), INVALID_FILE_ATTRIBUTES) << "it never ran";

    service.close_connection();
    EXPECT_EQ(static_cast<int>(updater.wait()), 0);
}

}  // namespace
