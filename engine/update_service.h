#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include <windows.h>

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

    std::string package_info_url;
    std::int32_t interval_minutes = 3;
    const std::string current_version;
    HANDLE wake_event;
    std::atomic<bool> stop_requested{false};
    std::mutex state_lock;
    bool check_running = false;
};

extern std::shared_ptr<update_service> update_service_instance;
