#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/download_folder_files.h"
#include "tests/support/http_test_server.h"
#include "tests/support/sim_print_service.h"
#include "tests/support/test_files.h"
#include "tests/support/test_timeouts.h"
#include "tests/support/updater_process.h"

namespace {

// One whole update against a real program of the build: a "configUpdate" asks
// for a check at once, the document offers `version` with the installer signed
// by the tests' publisher, and the test sees the frames the program sends.
class check_at_once : public ::testing::Test {
protected:
    // The frames once `count` have come (the hello first), and the program's exit code after the link ends.
    std::vector<received_frame> run(const wchar_t* program, const std::string& version, std::size_t count) {
        http.expect("/setup.exe", http_ok(build_fixture("installers\\signed-expected.exe")));
        http.expect("/info.json",
                    http_ok("{\"version\":\"" + version + "\",\"download\":\"" + http.url("/setup.exe") + "\"}"));
        child_process updater(program_folder() + L"\\" + program,
                              L"-version:2.0 -port:" + std::to_wstring(service.port()));
        EXPECT_TRUE(service.accept_connection());
        EXPECT_TRUE(service.wait_for_frames(1));
        EXPECT_TRUE(service.send_request("{\"method\":\"configUpdate\",\"base\":\"http://127.0.0.1/\","
                                         "\"params\":[{\"new_package_info\":\"" +
                                         http.url("/info.json") + "\"},true],\"event\":\"c:cfg\"}"));
        EXPECT_TRUE(service.wait_for_frames(count, test_timeouts::whole_update_ms));
        const std::vector<received_frame> frames = service.frames();
        service.close_connection();
        exit_code = static_cast<int>(updater.wait());
        return frames;
    }

    http_test_server http;
    sim_print_service service;
    int exit_code = -2;
};

// updater_test.exe trusts the tests' publisher: the print service is asked to
// quit, the signed installer runs, and the reply comes only after the hand-over.
TEST_F(check_at_once, the_test_program_installs_the_offered_version) {
    const download_folder_files files{"setup-3.0.exe", "setup-3.0.exe.args"};
    const std::vector<received_frame> frames = run(L"updater_test.exe", "3.0", 3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].type, 3) << "the quit request comes first";
    EXPECT_EQ(frames[2].type, 1);
    EXPECT_EQ(frames[2].body, "{\"data\":0,\"event\":\"cfg\"}\n");
    EXPECT_FALSE(read_file(files.path("setup-3.0.exe") + ".args").empty()) << "the installer ran";
    EXPECT_EQ(exit_code, 0);
}

// updater.exe, the release program built beside the tests, trusts no test
// certificate: the same update ends at the signature check, without a quit
// request or an installer run.
TEST_F(check_at_once, the_release_program_refuses_the_test_publishers_installer) {
    const download_folder_files files{"setup-3.1.exe", "setup-3.1.exe.args"};
    const std::string installer = files.path("setup-3.1.exe");
    const std::vector<received_frame> frames = run(L"updater.exe", "3.1", 2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].type, 1) << "the reply, and no quit request before it";
    EXPECT_EQ(frames[1].body, "{\"data\":0,\"event\":\"cfg\"}\n");
    EXPECT_EQ(GetFileAttributesA(installer.c_str()), INVALID_FILE_ATTRIBUTES) << "the refused installer is deleted";
    EXPECT_EQ(GetFileAttributesA((installer + ".args").c_str()), INVALID_FILE_ATTRIBUTES) << "it never ran";
    EXPECT_EQ(exit_code, 0);
}

}  // namespace
