#include <gtest/gtest.h>

#include "download_folder_files.h"
#include "http_test_server.h"
#include "sim_print_service.h"
#include "test_files.h"
#include "test_timeouts.h"
#include "updater_process.h"

namespace {

// The whole update against the real updater.exe: a check at once finds a new
// version, the print service is asked to quit, the signed installer runs, and
// the reply comes only after the hand-over.
TEST(handover, a_check_at_once_installs_the_offered_version) {
    http_test_server http;
    http.expect("/setup.exe", http_ok(build_fixture("installers\\signed-expected.exe")));
    http.expect("/info.json", http_ok("{\"version\":\"3.0\",\"download\":\"" + http.url("/setup.exe") + "\"}"));
    const download_folder_files files{"setup-3.0.exe", "setup-3.0.exe.args"};
    const std::string installer = files.path("setup-3.0.exe");

    sim_print_service service;
    updater_process updater(L"-version:2.0 -port:" + std::to_wstring(service.port()));
    ASSERT_TRUE(service.accept_connection());
    ASSERT_TRUE(service.wait_for_frames(1));
    ASSERT_TRUE(service.send_request("{\"method\":\"configUpdate\",\"base\":\"http://127.0.0.1/\",\"params\":[{"
                                     "\"new_package_info\":\"" +
                                     http.url("/info.json") +
                                     "\"},true],"
                                     "\"event\":\"c:cfg\"}"));
    ASSERT_TRUE(service.wait_for_frames(3, test_timeouts::whole_update_ms));
    const std::vector<received_frame> frames = service.frames();
    EXPECT_EQ(frames[1].type, 3) << "the quit request comes first";
    EXPECT_EQ(frames[2].type, 1);
    EXPECT_EQ(frames[2].body, "{\"data\":0,\"event\":\"cfg\"}\n");
    const std::string record = read_file(installer + ".args");
    EXPECT_FALSE(record.empty()) << "the installer ran";

    service.close_connection();
    EXPECT_EQ(static_cast<int>(updater.wait()), 0);
}

}  // namespace
