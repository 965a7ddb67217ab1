// The updater's main job against the simulated print service: starts
// updater.exe, greets it, configures its update check, prints every frame
// exchanged and the exit code.
#include <cstdio>
#include <string>

#include "sim_print_service.h"
#include "updater_process.h"

namespace {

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

void print_frames(sim_print_service& service, std::size_t& shown) {
    const std::vector<received_frame> frames = service.frames();
    for (; shown < frames.size(); ++shown)
        std::printf("updater -> service: type %d, name \"%s\", body \"%s\"\n", frames[shown].type,
                    printable(frames[shown].name).c_str(), printable(frames[shown].body).c_str());
}

void send_request(sim_print_service& service, const std::string& json) {
    std::printf("service -> updater: type 2, data %s\n", json.c_str());
    service.send_request(json);
}

} // namespace

int main() {
    sim_print_service service;
    std::printf("simulated print service listening on 127.0.0.1:%d\n", service.port());
    updater_process updater(L"-tab:demo -owner:demo -version:1.0.0 -port:" + std::to_wstring(service.port()));
    if (!updater.started() || !service.accept_connection()) {
        std::printf("the updater did not connect\n");
        return 1;
    }
    std::size_t shown = 0;
    service.wait_for_frames(1);
    print_frames(service, shown);

    send_request(service, "{\"method\":\"configUpdate\",\"base\":\"http://127.0.0.1/\","
                          "\"params\":[{\"new_package_info\":\"http://127.0.0.1:1/info.json\","
                          "\"check_interval_minutes\":30},false],\"event\":\"demo:configured\"}");
    service.wait_for_frames(shown + 1);
    print_frames(service, shown);
    send_request(service, "{\"method\":\"configUpdate\",\"base\":\"http://print.example/\","
                          "\"params\":[{\"new_package_info\":\"http://elsewhere.example/info.json\"}],"
                          "\"event\":\"demo:refused\"}");
    service.wait_for_frames(shown + 1);
    print_frames(service, shown);

    std::printf("service closes the link\n");
    service.close_connection();
    const DWORD code = updater.wait();
    print_frames(service, shown);
    std::printf("updater exit code: %d\n", static_cast<int>(code));
    return code == 0 ? 0 : 1;
}
