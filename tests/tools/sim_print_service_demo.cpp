// The updater's main job against the simulated print service: starts
// updater_test.exe, configures its update check with a check at once that finds a
// new version, lets it hand over to a signed stand-in installer, sends a
// setup request, and prints every frame exchanged and the exit code.
#include <atomic>
#include <cstdio>
#include <string>
#include <utility>

#include <windows.h>

#include "tests/support/http_test_server.h"
#include "tests/support/sim_print_service.h"
#include "tests/support/test_files.h"
#include "tests/support/updater_process.h"

namespace {

// How long the demonstration waits for each step, on a slow machine too.
constexpr int step_timeout_ms = 60000;

// Keeps printable ASCII and turns other bytes into hex, so 0x0A becomes \x0A. The unsigned cast
// stops a byte such as 0xE4 from being sign-extended to a negative number. A backslash in the
// input passes through unchanged.
std::string printable(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out;
}

class demo {
public:
    explicit demo(http_test_server::failure_report report) : m_http(std::move(report)) {
        m_http.expect("/setup.exe", http_ok(build_fixture("installers\\signed-expected.exe")));
        m_http.expect("/info.json",
                      http_ok("{\"version\":\"2.0.0\",\"download\":\"" + m_http.url("/setup.exe") + "\"}"));
        m_http.expect("/packages/pkg.zip", http_ok(build_fixture("packages\\pkg.zip")));
    }

    int run() {
        std::printf("simulated print service on 127.0.0.1:%d, package server on %s\n", m_service.port(),
                    m_http.url("/").c_str());
        updater_process updater(L"-tab:demo -owner:demo -version:1.0.0 -port:" + std::to_wstring(m_service.port()));
        if (!updater.started() || !m_service.accept_connection()) {
            std::printf("the updater did not connect\n");
            return 1;
        }
        wait_and_print(1);
        request("{\"method\":\"configUpdate\",\"base\":\"http://print.example/\",\"params\":[{"
                "\"new_package_info\":\"http://elsewhere.example/info.json\"}],\"event\":\"demo:refused\"}");
        wait_and_print(1);
        request("{\"method\":\"configUpdate\",\"base\":\"http://127.0.0.1/\",\"params\":[{\"new_package_info\":\"" +
                m_http.url("/info.json") + "\",\"check_interval_minutes\":30},true],\"event\":\"demo:configured\"}");
        wait_and_print(2);  // the quit request for the install, then the reply
        setup_request();

        std::printf("service closes the link\n");
        m_service.close_connection();
        const DWORD code = updater.wait();
        wait_and_print(0);
        std::printf("updater exit code: %d\n", static_cast<int>(code));
        return code == 0 ? 0 : 1;
    }

private:
    void request(const std::string& json) {
        std::printf("service -> updater: type 2, data %s\n", json.c_str());
        m_service.send_request(json);
    }

    void wait_and_print(std::size_t more) {
        m_service.wait_for_frames(m_shown + more, step_timeout_ms);
        const std::vector<received_frame> frames = m_service.frames();
        for (; m_shown < frames.size(); ++m_shown)
            std::printf("updater -> service: type %d, name \"%s\", body \"%s\"\n", frames[m_shown].type,
                        printable(frames[m_shown].name).c_str(), printable(frames[m_shown].body).c_str());
    }

    void setup_request() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        const std::string dest = std::string(temp) + "updater-demo";
        CreateDirectoryA(dest.c_str(), nullptr);
        HANDLE done = CreateEventW(nullptr, TRUE, FALSE, L"updater-demo-setup-done");
        std::string dest_json;
        for (const char c : dest)
            dest_json += c == '\\' ? std::string("\\\\") : std::string(1, c);
        request("{\"method\":\"setup\",\"url\":\"" + m_http.url("/packages/pkg.zip") + "\",\"dest\":\"" + dest_json +
                "\",\"event\":\"updater-demo-setup-done\",\"product\":\"Demo\"}");
        const bool signalled = WaitForSingleObject(done, step_timeout_ms) == WAIT_OBJECT_0;
        CloseHandle(done);
        const bool unpacked = GetFileAttributesA((dest + "\\sub\\data.bin").c_str()) != INVALID_FILE_ATTRIBUTES;
        std::printf("setup event %s; package %s into %s\n", signalled ? "signalled" : "NOT signalled",
                    unpacked ? "unpacked" : "NOT unpacked", dest.c_str());
    }

    http_test_server m_http;
    sim_print_service m_service;
    std::size_t m_shown = 0;
};

}  // namespace

int main() {
    // The package server's expectations: a request it did not expect, or one
    // that never came, is printed and fails the demonstration.
    std::atomic<bool> server_failed{false};
    int code = 0;
    {
        demo shown([&](const std::string& failure) {
            std::printf("package server: %s\n", failure.c_str());
            server_failed = true;
        });
        code = shown.run();
    }
    return server_failed ? 1 : code;
}
