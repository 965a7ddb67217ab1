#include <gtest/gtest.h>

#include <utility>

#include "atl/atl_conversion.h"
#include "engine/install/setup_request.h"
#include "engine/json/json_reading.h"
#include "engine/settings/engine_settings.h"
#include "tests/support/download_folder_files.h"
#include "tests/support/failing_allocations.h"
#include "tests/support/file_held_elsewhere.h"
#include "tests/support/http_test_server.h"
#include "tests/support/scoped_setting.h"
#include "tests/support/test_files.h"
#include "tests/support/test_timeouts.h"
#include "tests/support/updater_process.h"

namespace {

const std::string not_found = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";

bool exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string current_directory() {
    char buffer[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, buffer);
    return buffer;
}

// The saved package, and whether something holds it open without sharing
// writing, as the archive reader does. Allocates nothing.
std::wstring saved_package;

bool package_held_open() {
    const HANDLE file =
        CreateFileW(saved_package.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
}

// Moves the download folder aside while it lives, so that a job would have
// to create it; then puts it back in place of whatever the job made.
class download_folder_moved_aside {
public:
    explicit download_folder_moved_aside(const std::string& folder) : m_folder(folder), m_aside(folder + "-aside") {
        m_moved = MoveFileA(m_folder.c_str(), m_aside.c_str());
    }
    ~download_folder_moved_aside() {
        RemoveDirectoryA(m_folder.c_str());
        if (m_moved)
            MoveFileA(m_aside.c_str(), m_folder.c_str());
    }
    bool moved() const { return m_moved; }

private:
    std::string m_folder;
    std::string m_aside;
    bool m_moved = false;
};

// A setup request against a loopback HTTP server, with an event that the
// test holds open as the print service would, and a fresh destination.
class setup_request : public ::testing::Test {
protected:
    void SetUp() override {
        package = build_fixture("packages\\pkg.zip");
        ASSERT_FALSE(package.empty());
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        dest = std::string(temp) + "setup-request-test";
        RemoveDirectoryA((dest + "\\sub").c_str());
        CreateDirectoryA(dest.c_str(), nullptr);
        event = CreateEventW(nullptr, TRUE, FALSE, L"setup-request-test-done");
    }
    void TearDown() override {
        CloseHandle(event);
        for (const char* file : {"\\readme.txt", "\\sub\\data.bin"})
            DeleteFileA((dest + file).c_str());
        RemoveDirectoryA((dest + "\\sub").c_str());
        RemoveDirectoryA(dest.c_str());
    }
    // Runs the job for a request body, with the event reset before.
    setup_result run(const std::string& json) {
        ResetEvent(event);
        auto request = std::make_shared<Json::Value>();
        parse_json(json.c_str(), *request);
        return handle_setup_request(request);
    }
    bool signalled() { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }
    std::string request(const std::string& url, const std::string& dest_json,
                        const std::string& product_json = "\"\\u6253\\u5370\"") {
        return "{\"method\":\"setup\",\"url\":" + quoted(url) + ",\"dest\":" + dest_json +
               ",\"event\":\"setup-request-test-done\",\"product\":" + product_json + "}";
    }
    std::string quoted(const std::string& path) {
        std::string out = "\"";
        for (const char c : path)
            out += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return out + "\"";
    }
    bool unpacked() { return exists(dest + "\\readme.txt") && exists(dest + "\\sub\\data.bin"); }

    scoped_setting<int> short_timeout{current_settings.http_timeout_seconds, test_timeouts::short_http_seconds};
    const download_folder_files files{"pkg.zip"};
    const std::string download_folder = files.folder();
    http_test_server http;
    std::string package;
    std::string dest;
    HANDLE event = nullptr;
};

TEST_F(setup_request, unpacks_the_package_into_dest_and_signals) {
    const std::string before = current_directory();
    http.expect("/pkg/pkg.zip", http_ok(package));
    EXPECT_EQ(run(request(http.url("/pkg/pkg.zip"), quoted(dest))), setup_result::succeeded);
    EXPECT_TRUE(signalled());
    EXPECT_TRUE(unpacked());
    EXPECT_EQ(read_file(dest + "\\readme.txt"), "setup package\r\n");
    EXPECT_EQ(read_file(download_folder + "\\pkg.zip"), package) << "the package stays in the download folder";
    EXPECT_EQ(current_directory(), before);
}

TEST_F(setup_request, a_failed_download_still_signals_and_unpacks_nothing) {
    // Each is fetched, then its package name is refused.
    http.expect("/pkg/", http_ok(package));
    http.expect("/", not_found);
    http.expect("/pkg/a?b", not_found);
    const std::string port_only = "http://127.0.0.1:" + std::to_string(http.port());
    for (const std::string& url :
         {http.url("/pkg/"), port_only, std::string("https://127.0.0.1/pkg.zip"), http.url("/pkg/a?b")}) {
        EXPECT_EQ(run(request(url, quoted(dest))), setup_result::download_failed) << url;
        EXPECT_TRUE(signalled()) << url;
        EXPECT_FALSE(unpacked()) << url;
    }
    EXPECT_FALSE(exists(download_folder + "\\pkg.zip"));
}

TEST_F(setup_request, a_package_name_holding_a_nul_is_not_saved) {
    // The system would take the name up to its NUL: a device, or another package.
    const std::pair<std::string, std::string> names[] = {{"NUL", ".zip"}, {"pkg.zip", ".txt"}};
    for (const auto& [before_nul, after_nul] : names) {
        http.expect("/pkg/" + before_nul + std::string(1, '\0') + after_nul, http_ok(package));
        const std::string url_json = "\"" + http.url("/pkg/" + before_nul) + "\\u0000" + after_nul + "\"";
        const std::string json = "{\"method\":\"setup\",\"url\":" + url_json + ",\"dest\":" + quoted(dest) +
                                 ",\"event\":\"setup-request-test-done\"}";
        EXPECT_EQ(run(json), setup_result::download_failed) << json;
        EXPECT_TRUE(signalled()) << json;
        EXPECT_FALSE(unpacked()) << json;
        EXPECT_FALSE(exists(download_folder + "\\pkg.zip")) << json;
    }
}

TEST_F(setup_request, a_refused_package_name_creates_no_download_folder) {
    const std::string port_only = "http://127.0.0.1:" + std::to_string(http.port());
    for (const char* path : {"/pkg/", "/..", "/"})
        http.expect(path, not_found);
    for (const std::string& url : {http.url("/pkg/"), http.url("/.."), port_only}) {
        const download_folder_moved_aside moved(download_folder);
        ASSERT_TRUE(moved.moved());
        EXPECT_EQ(run(request(url, quoted(dest))), setup_result::download_failed) << url;
        EXPECT_TRUE(signalled()) << url;
        EXPECT_FALSE(exists(download_folder)) << url;
    }
}

TEST_F(setup_request, an_unusable_dest_or_package_still_signals) {
    const std::string before = current_directory();
    http.expect("/pkg/pkg.zip", http_ok(package), http_test_server::exactly(2));
    for (const std::string& unusable : {quoted(dest + "\\missing"), std::string("null")}) {
        EXPECT_EQ(run(request(http.url("/pkg/pkg.zip"), unusable)), setup_result::dest_unusable) << unusable;
        EXPECT_TRUE(signalled()) << unusable;
        EXPECT_EQ(current_directory(), before);
    }
    EXPECT_FALSE(unpacked());

    // An error page is saved and "unpacked": it opens as no archive, so nothing is written.
    http.expect("/pkg/pkg.zip", "HTTP/1.1 404 Not Found\r\nContent-Length: 13\r\n\r\n<html></html>");
    EXPECT_EQ(run(request(http.url("/pkg/pkg.zip"), quoted(dest))), setup_result::succeeded);
    EXPECT_TRUE(signalled());
    EXPECT_FALSE(unpacked());
    EXPECT_EQ(read_file(download_folder + "\\pkg.zip"), "<html></html>");
}

TEST_F(setup_request, a_package_that_cannot_be_saved_leaves_an_older_one_held_elsewhere_in_place) {
    http.expect("/pkg/pkg.zip", http_ok(package));
    const std::string older_path = download_folder + "\\pkg.zip";
    ASSERT_TRUE(write_whole_file(older_path, "older package"));
    {
        const file_held_elsewhere holder(older_path);
        ASSERT_TRUE(holder.holding());
        EXPECT_EQ(run(request(http.url("/pkg/pkg.zip"), quoted(dest))), setup_result::download_failed);
        EXPECT_TRUE(signalled());
    }
    EXPECT_EQ(read_file(older_path), "older package");
    EXPECT_FALSE(unpacked());
}

TEST_F(setup_request, a_name_with_a_double_byte_character_ending_in_0x5c_is_saved_and_unpacked) {
    ASSERT_EQ(GetACP(), 936u);
    // The product's name as the service has it in its own code page names the
    // package: U+8A3A is D4 5C there, its trail byte a backslash's.
    const std::string product = "\xe8\xa8\xba";
    const std::string name = utf8_to_thread_ansi(product) + ".zip";
    ASSERT_EQ(name, "\xd4\x5c.zip");
    const download_folder_files saved{name};
    http.expect("/pkg/" + name, http_ok(package));
    EXPECT_EQ(run(request(http.url("/pkg/" + name), quoted(dest), "\"" + product + "\"")), setup_result::succeeded);
    EXPECT_TRUE(signalled());
    EXPECT_TRUE(unpacked());
    EXPECT_NE(GetFileAttributesW((widen_ansi(download_folder, CP_ACP) + L"\\\u8a3a.zip").c_str()),
              INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(read_file(saved.path(name)), package);
}

// Memory runs short at each allocation in turn while the package is open,
// in the opening and in the unpacking: each time the job fails and lets the
// package file go, and the next package of that name can replace it.
TEST_F(setup_request, a_failure_while_the_package_is_open_closes_it) {
    http.expect("/pkg/pkg.zip", http_ok(package), http_test_server::at_least(2));
    saved_package = widen_ansi(download_folder + "\\pkg.zip", CP_ACP);
    for (int number = 0; number < 1000; ++number) {
        const failing_allocation_at no_memory(package_held_open, number);
        const setup_result result = run(request(http.url("/pkg/pkg.zip"), quoted(dest)));
        if (!no_memory.thrown()) {
            EXPECT_EQ(result, setup_result::succeeded);
            EXPECT_TRUE(unpacked());
            EXPECT_GT(number, 0);
            return;
        }
        ASSERT_EQ(result, setup_result::failed) << "allocation " << number;
        ASSERT_TRUE(signalled()) << "allocation " << number;
        ASSERT_FALSE(package_held_open()) << "allocation " << number;
    }
    ADD_FAILURE() << "the job never ended without a failure";
}

// No request is expected: a fetch fails the test.
TEST_F(setup_request, a_member_of_the_wrong_type_ends_the_job_before_anything_happens) {
    auto request = std::make_shared<Json::Value>();
    parse_json("{\"method\":\"setup\",\"url\":5,\"event\":\"setup-request-test-done\"}", *request);
    EXPECT_THROW(handle_setup_request(request), Json::Exception);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

}  // namespace
