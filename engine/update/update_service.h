#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include <windows.h>

#include "engine/install/install_result.h"
#include "win/scoped_handle.h"

// The long-lived worker: what "configUpdate" requests configure, the running
// version, and the check loop on the main thread. Its locked state is reached
// only through its own methods, from either thread.
class update_service {
public:
    explicit update_service(const std::string& version);
    update_service(const update_service&) = delete;
    update_service& operator=(const update_service&) = delete;

    // The check loop; returns once stop_requested is seen set.
    void run();
    // One check with any install it starts; false at once while another check runs.
    bool check_for_update();
    // Downloads, verifies and hands over to the offered version's installer
    // in a progress dialog; succeeded once the new version has signalled that
    // it is ready. Raises nothing.
    install_result install(const std::string& version, const std::string& download_url);

    // Takes a configuration: the package-information URL and the check
    // interval together, then wakes the loop so its next wait uses them.
    void configure(const std::string& url, std::int32_t minutes);
    // Sets stop_requested, then wakes the loop, which then ends.
    void request_stop();

    const std::string current_version;
    // Auto-reset; signalled to make the loop start its next wait.
    scoped_handle wake_event;

private:
    // Takes and clears check_running for one check.
    class check_running_guard;

    DWORD next_timeout();

    std::atomic<bool> stop_requested{false};
    std::mutex state_lock;  // guards the three fields below
    std::string package_info_url;
    std::int32_t interval_minutes = 3;
    bool check_running = false;
};

extern std::shared_ptr<update_service> update_service_instance;
