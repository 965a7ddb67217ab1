#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include <windows.h>

#include "scoped_handle.h"

// The long-lived worker: what "configUpdate" requests configure, the running
// version, and the check loop on the main thread.
class update_service {
public:
    explicit update_service(const std::string& version);
    update_service(const update_service&) = delete;
    update_service& operator=(const update_service&) = delete;

    // The check loop; returns once stop_requested is seen set.
    void run();
    // One check with any install it starts; false at once while another check runs.
    bool check_for_update();
    // Downloads, verifies and hands over to the offered version's installer;
    // true once the new version has signalled that it is ready.
    bool install(const std::string& version, const std::string& download_url);

    std::string package_info_url;
    std::int32_t interval_minutes = 3;
    const std::string current_version;
    scoped_handle wake_event;
    std::atomic<bool> stop_requested{false};
    std::mutex state_lock;
    bool check_running = false;

private:
    DWORD next_timeout();
};

extern std::shared_ptr<update_service> update_service_instance;
