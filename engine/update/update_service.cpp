#include "engine/update/update_service.h"

#include <new>
#include <optional>

#include "engine/http/http_get.h"
#include "engine/install/installer_handover.h"
#include "engine/install/installer_naming.h"
#include "engine/settings/engine_settings.h"
#include "engine/update/check_interval.h"
#include "engine/update/hidden_main_window.h"
#include "engine/update/package_info.h"
#include "progress/loading_dialog_run.h"

// Holds check_running for one check: from the moment it sets the flag, every
// way out of the check clears it, exceptions included.
class update_service::check_running_guard {
public:
    explicit check_running_guard(update_service& service) : m_service(service) {}
    ~check_running_guard() {
        if (!m_set)
            return;
        std::lock_guard<std::mutex> hold(m_service.state_lock);
        m_service.check_running = false;
    }
    check_running_guard(const check_running_guard&) = delete;
    check_running_guard& operator=(const check_running_guard&) = delete;

    // Under state_lock: sets check_running and copies the URL to fetch;
    // nothing when no URL is set or another check runs.
    std::optional<std::string> begin() {
        std::lock_guard<std::mutex> hold(m_service.state_lock);
        if (m_service.package_info_url.empty() || m_service.check_running)
            return std::nullopt;
        m_service.check_running = m_set = true;
        return m_service.package_info_url;  // should the copy fail, the destructor clears the flag
    }

private:
    update_service& m_service;
    bool m_set = false;
};

std::shared_ptr<update_service> update_service_instance;

namespace {

void dispatch_queued_messages() {
    // WM_QUIT is removed and dispatched like any other message: it does not end the loop.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

update_service::update_service(const std::string& version)
    : current_version(version), wake_event(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

void update_service::configure(const std::string& url, std::int32_t minutes) {
    {
        std::lock_guard<std::mutex> hold(state_lock);
        package_info_url = url;
        interval_minutes = minutes;
    }
    SetEvent(wake_event.get());
}

void update_service::request_stop() {
    stop_requested = true;
    SetEvent(wake_event.get());
}

DWORD update_service::next_timeout() {
    std::lock_guard<std::mutex> hold(state_lock);
    return interval_timeout_ms(interval_minutes, current_settings.minute_milliseconds);
}

void update_service::run() {
    hidden_main_window window;
    window.Create(nullptr, CWindow::rcDefault, nullptr, hidden_main_window_style, 0);
    if (window.m_hWnd)
        window.ShowWindow(SW_HIDE);

    const HANDLE wake = wake_event.get();
    while (!stop_requested) {
        const DWORD result = MsgWaitForMultipleObjects(1, &wake, FALSE, next_timeout(), QS_ALLINPUT);
        if (result == WAIT_OBJECT_0 + 1)
            dispatch_queued_messages();
        else if (result == WAIT_TIMEOUT)
            check_for_update();
        else if (result == WAIT_FAILED)
            Sleep(1000);  // without a wake event every wait fails at once: never spin
    }

    if (window.m_hWnd)
        window.DestroyWindow();
}

bool update_service::check_for_update() {
    check_running_guard guard(*this);
    const std::optional<std::string> url = guard.begin();
    if (!url)
        return false;

    const std::shared_ptr<SimpleWeb::ClientBase::Response> response = http_get(*url);
    if (!response)
        return false;
    // Reading costs JsonCpp's tree, many times the text: a larger body is
    // neither joined nor parsed.
    if (response->content.size() > current_settings.package_info_max_bytes)
        return false;
    std::optional<package_offer> offer;
    try {
        offer = read_package_offer(response->content.string());
    } catch (const std::bad_alloc&) {
        return false;  // a document too large to read offers nothing
    }
    if (!offer)
        return false;
    return install(offer->version, offer->download) == install_result::succeeded;
}

install_result update_service::install(const std::string& version, const std::string& download_url) {
    try {
        if (version == current_version || !installer_version_allowed(version))
            return install_result::not_offered;
        const loading_dialog_run run = open_loading_dialog(make_loading_dialog());  // closed on every way out
        return hand_over_to_installer(*run.dialog, version, download_url);
    } catch (...) {
        return install_result::failed;  // the dialog, if it opened, was closed keeping its text
    }
}
