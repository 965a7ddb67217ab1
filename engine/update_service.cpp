#include "update_service.h"

#include <new>
#include <optional>

#include "check_interval.h"
#include "engine_settings.h"
#include "hidden_main_window.h"
#include "http_get.h"
#include "package_info.h"

// Clears check_running on every way out of a check, exceptions included.
class update_service::check_running_guard {
public:
    explicit check_running_guard(update_service& service) : m_service(service) {}
    ~check_running_guard() { m_service.end_check(); }
    check_running_guard(const check_running_guard&) = delete;
    check_running_guard& operator=(const check_running_guard&) = delete;

private:
    update_service& m_service;
};

namespace {

void dispatch_queued_messages() {
    // WM_QUIT is removed and dispatched like any other message: it does not end the loop.
    MSG msg;
    // The queue is emptied completely, because the wait in run wakes for newly arrived input and
    // not for messages already seen and left behind.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace

// The event resets itself, so one signal ends one wait.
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

std::optional<std::string> update_service::begin_check() {
    std::lock_guard<std::mutex> hold(state_lock);
    if (package_info_url.empty() || check_running)
        return std::nullopt;
    check_running = true;
    return package_info_url;
}

void update_service::end_check() {
    std::lock_guard<std::mutex> hold(state_lock);
    check_running = false;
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
            Sleep(1000); // without a wake event every wait fails at once: never spin
    }

    if (window.m_hWnd)
        window.DestroyWindow();
}

bool update_service::check_for_update() {
    const std::optional<std::string> url = begin_check();
    if (!url)
        return false;
    const check_running_guard guard(*this);

    const std::shared_ptr<SimpleWeb::ClientBase::Response> response = http_get(*url);
    if (!response)
        return false;
    std::optional<package_offer> offer;
    try {
        offer = read_package_offer(response->content.string());
    } catch (const std::bad_alloc&) {
        return false; // a document too large to read offers nothing
    }
    if (!offer)
        return false;
    return install(offer->version, offer->download);
}
