#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

#include "engine/install/installer_start_hook.h"
#include "engine/link/proxy_client.h"
#include "engine/settings/engine_settings.h"
#include "engine/update/update_service.h"
#include "tests/support/download_folder_files.h"
#include "tests/support/failing_allocations.h"
#include "tests/support/file_held_elsewhere.h"
#include "tests/support/http_test_server.h"
#include "tests/support/owned_mutex.h"
#include "tests/support/scoped_setting.h"
#include "tests/support/sim_print_service.h"
#include "tests/support/test_files.h"
#include "tests/support/test_timeouts.h"
#include "tests/support/updater_process.h"
#include "win/scoped_handle.h"

namespace {

using namespace std::chrono_literals;

bool file_exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// What another process manages to do to a file. A rename is undone, so that
// the file stays where it was.
struct file_tampering {
    bool written = false;
    bool renamed = false;
    bool deleted = false;
    bool read_whole = false;
};

file_tampering tamper_with(const std::string& path, const std::string& bytes) {
    file_tampering done;
    {
        const DWORD any_sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        const scoped_file_handle writer(CreateFileA(path.c_str(), GENERIC_WRITE, any_sharing, nullptr, OPEN_EXISTING,
                                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        done.written = static_cast<bool>(writer);
    }
    done.renamed = MoveFileA(path.c_str(), (path + ".renamed").c_str());
    if (done.renamed)
        MoveFileA((path + ".renamed").c_str(), path.c_str());
    done.deleted = DeleteFileA(path.c_str());
    done.read_whole = read_file(path) == bytes;
    return done;
}

// What a wait that does not block gives on another thread, as another process
// would see the mutex; an ownership it takes is given back.
DWORD own_on_another_thread(HANDLE mutex) {
    return std::async(std::launch::async,
                      [mutex] {
                          const DWORD waited = WaitForSingleObject(mutex, 0);
                          if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
                              ReleaseMutex(mutex);
                          return waited;
                      })
        .get();
}

// An update_service whose link goes to a simulated print service, with the
// installer served by a loopback HTTP server.
class install : public ::testing::Test {
protected:
    void SetUp() override {
        proxy_client_instance = std::make_shared<proxy_client>([](incoming_message&) {});
        ASSERT_TRUE(proxy_client_instance->connect(service.port()));
        ASSERT_TRUE(service.accept_connection());
        ASSERT_FALSE(files.folder().empty());
    }
    void TearDown() override { proxy_client_instance->close(); }
    std::string installer_path(const std::string& version) const { return files.path("setup-" + version + ".exe"); }
    std::string recorded_command_line(const std::string& version) {
        const std::string record = read_file(installer_path(version) + ".args");
        std::wstring wide(record.size() / 2, L'\0');
        record.copy(reinterpret_cast<char*>(wide.data()), wide.size() * 2);
        return std::string(wide.begin(), wide.end());
    }
    bool quit_requested() {
        service.wait_for_frames(1, test_timeouts::quiet_ms);
        for (const received_frame& frame : service.frames())
            if (frame.type == 3 && frame.name.empty() && frame.body.empty())
                return true;
        return false;
    }

    scoped_setting<std::string> publisher{current_settings.expected_publisher, "Print Service Test Publisher"};
    scoped_setting<unsigned> quit_timeout{current_settings.service_quit_timeout_ms, 1000u};
    scoped_setting<unsigned> ready_timeout{current_settings.new_version_timeout_ms, test_timeouts::install_step_ms};
    const download_folder_files files{"setup-2.1.exe", "setup-2.1.exe.args", "setup-0.9.exe", "setup-0.9.exe.args"};
    sim_print_service service;
    http_test_server http;
    update_service updater{"1.0"};
};

TEST_F(install, hands_over_to_a_signed_installer) {
    http.expect("/setup.exe", http_ok(build_fixture("installers\\signed-expected.exe")),
                http_test_server::exactly(2));  // for this version, then for a lower one
    EXPECT_EQ(updater.install("2.1", http.url("/setup.exe")), install_result::succeeded);
    EXPECT_TRUE(quit_requested());
    EXPECT_EQ(recorded_command_line("2.1"),
              "\"" + installer_path("2.1") + "\" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART");
    EXPECT_TRUE(file_exists(installer_path("2.1"))) << "the installer stays in the download folder";
    EXPECT_EQ(updater.current_version, "1.0");

    // A later install of the same version, a lower one this time, writes over it.
    EXPECT_EQ(updater.install("0.9", http.url("/setup.exe")), install_result::succeeded);
}

// No request is expected: a fetch fails the test.
TEST_F(install, refuses_the_running_version_and_unsafe_version_texts_without_a_fetch) {
    for (const char* version : {"1.0", "", "../2.1", "2.1\"", "2:1", "2\t1"})
        EXPECT_EQ(updater.install(version, http.url("/setup.exe")), install_result::not_offered) << version;
    EXPECT_FALSE(quit_requested());
}

TEST_F(install, a_download_that_fails_or_is_not_signed_by_the_publisher_is_deleted) {
    http.expect("/error", "HTTP/1.1 404 Not Found\r\nContent-Length: 20\r\n\r\n<html>missing</html>");
    http.expect("/other.exe", http_ok(build_fixture("installers\\signed-other.exe")));
    http.expect("/unsigned.exe", http_ok(build_fixture("installers\\unsigned.exe")));
    const struct {
        std::string url;
        install_result result;
    } cases[] = {
        {http.url("/error"), install_result::not_signed_by_publisher},
        {http.url("/other.exe"), install_result::not_signed_by_publisher},
        {http.url("/unsigned.exe"), install_result::not_signed_by_publisher},
        {"https://127.0.0.1/setup.exe", install_result::download_failed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(updater.install("2.1", c.url), c.result) << c.url;
        EXPECT_FALSE(file_exists(installer_path("2.1"))) << c.url;
    }
    EXPECT_FALSE(quit_requested()) << "the print service is told nothing";
}

TEST_F(install, an_installer_that_cannot_be_saved_leaves_an_older_one_held_elsewhere_in_place) {
    http.expect("/setup.exe", http_ok(build_fixture("installers\\signed-expected.exe")));
    const std::string older = "older installer";
    ASSERT_TRUE(write_whole_file(installer_path("2.1"), older));
    {
        const file_held_elsewhere holder(installer_path("2.1"));
        ASSERT_TRUE(holder.holding());
        EXPECT_EQ(updater.install("2.1", http.url("/setup.exe")), install_result::download_failed);
    }
    EXPECT_EQ(read_file(installer_path("2.1")), older);
    EXPECT_FALSE(quit_requested());
}

TEST_F(install, a_print_service_that_does_not_quit_keeps_the_installer_from_starting) {
    http.expect("/setup.exe", http_ok(build_fixture("installers\\signed-expected.exe")));
    owned_mutex print_service_running(L"SINGLE_INSTANCE");
    EXPECT_EQ(updater.install("2.1", http.url("/setup.exe")), install_result::service_did_not_quit);
    print_service_running.release();
    EXPECT_TRUE(quit_requested());
    EXPECT_FALSE(file_exists(installer_path("2.1") + ".args")) << "the installer was started";
    EXPECT_TRUE(file_exists(installer_path("2.1")));
}

TEST_F(install, the_verified_installer_cannot_be_written_or_renamed_before_it_starts) {
    const std::string signed_installer = build_fixture("installers\\signed-expected.exe");
    http.expect("/setup.exe", http_ok(signed_installer));
    owned_mutex print_service_running(L"SINGLE_INSTANCE");
    const std::string url = http.url("/setup.exe");
    auto installing = std::async(std::launch::async, [&] { return updater.install("2.1", url); });

    // The signature is checked and the install waits for the print service to quit.
    const bool waiting = service.wait_for_frames(1, test_timeouts::install_step_ms);
    const file_tampering done = tamper_with(installer_path("2.1"), signed_installer);
    print_service_running.release();

    EXPECT_TRUE(waiting);
    EXPECT_FALSE(done.written);
    EXPECT_FALSE(done.renamed);
    EXPECT_FALSE(done.deleted);
    EXPECT_TRUE(done.read_whole) << "others may still read it";
    EXPECT_EQ(installing.get(), install_result::succeeded);
    EXPECT_FALSE(read_file(installer_path("2.1") + ".args").empty()) << "the installer ran";
}

// The print service has quit; the installer is still held as CreateProcessW is called.
TEST_F(install, the_verified_installer_is_held_until_it_has_been_started) {
    const std::string signed_installer = build_fixture("installers\\signed-expected.exe");
    http.expect("/setup.exe", http_ok(signed_installer));
    std::vector<file_tampering> at_start;
    const scoped_setting hook{before_installer_start, [&](const std::string& path) {
                                  at_start.push_back(tamper_with(path, signed_installer));
                              }};

    EXPECT_EQ(updater.install("2.1", http.url("/setup.exe")), install_result::succeeded);
    ASSERT_EQ(at_start.size(), 1u);
    EXPECT_FALSE(at_start[0].written);
    EXPECT_FALSE(at_start[0].renamed);
    EXPECT_FALSE(at_start[0].deleted);
    EXPECT_TRUE(at_start[0].read_whole) << "the system may read it to run it";
    EXPECT_FALSE(read_file(installer_path("2.1") + ".args").empty()) << "the installer ran";
}

// Another process's view of "SINGLE_INSTANCE" as the installer starts: the
// new version's print service must be able to own it.
TEST_F(install, the_print_service_mutex_is_given_back_before_the_installer_starts) {
    http.expect("/setup.exe", http_ok(build_fixture("installers\\signed-expected.exe")));
    const scoped_handle elsewhere(CreateMutexW(nullptr, FALSE, L"SINGLE_INSTANCE"));  // kept open, unowned
    ASSERT_TRUE(elsewhere);
    DWORD owned_elsewhere = WAIT_FAILED;
    const scoped_setting hook{before_installer_start,
                              [&](const std::string&) { owned_elsewhere = own_on_another_thread(elsewhere.get()); }};

    EXPECT_EQ(updater.install("2.1", http.url("/setup.exe")), install_result::succeeded);
    EXPECT_EQ(owned_elsewhere, WAIT_OBJECT_0);
}

TEST_F(install, a_failure_while_the_dialog_opens_ends_the_install_as_failed) {
    const std::string url = http.url("/setup.exe");
    install_result result = install_result::succeeded;
    bool escaped = false;
    {
        const failing_allocations no_memory;  // making the dialog fails
        try {
            result = updater.install("2.1", url);
        } catch (...) {
            escaped = true;
        }
    }
    EXPECT_FALSE(escaped);
    EXPECT_EQ(result, install_result::failed);  // before any fetch: none is expected
}

TEST_F(install, a_quit_request_that_cannot_be_sent_keeps_the_installer_from_starting) {
    http.expect("/setup.exe", http_ok(build_fixture("installers\\signed-expected.exe")));
    proxy_client_instance->close();
    EXPECT_EQ(updater.install("2.1", http.url("/setup.exe")), install_result::service_did_not_quit);
    EXPECT_FALSE(file_exists(installer_path("2.1") + ".args")) << "the installer was started";
}

}  // namespace
