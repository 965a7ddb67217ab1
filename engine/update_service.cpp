#include "update_service.h"

#include "engine_settings.h"

update_service::update_service(const std::string& version)
    : current_version(version), wake_event(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

void update_service::run() {
    while (!stop_requested) {
        DWORD timeout;
        {
            std::lock_guard<std::mutex> hold(state_lock);
            timeout = interval_minutes == 0 ? INFINITE : static_cast<DWORD>(interval_minutes) * current_settings.minute_milliseconds;
        }
        const DWORD result = MsgWaitForMultipleObjects(1, &wake_event, FALSE, timeout, QS_ALLINPUT);
        if (result == WAIT_OBJECT_0 + 1) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        } else if (result == WAIT_TIMEOUT) {
            check_for_update();
        }
    }
}

bool update_service::check_for_update() {
    std::lock_guard<std::mutex> hold(state_lock);
    return false;
}
