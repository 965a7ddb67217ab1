#include "atl/atl_window.h"

#include "atl/window_centering.h"

RECT CWindow::rcDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

BOOL CWindow::DestroyWindow() {
    return ::DestroyWindow(m_hWnd);
}

namespace {

// A window to centre over counts only while it is visible and not minimised.
HWND usable_center(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    const LONG_PTR style = GetWindowLongPtrW(hWnd, GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_MINIMIZE) ? hWnd : nullptr;
}

}  // namespace

BOOL CWindow::CenterWindow(HWND hWndCenter) {
    if (!hWndCenter)
        hWndCenter = ::GetWindow(m_hWnd, GW_OWNER);
    hWndCenter = usable_center(hWndCenter);

    RECT window;
    if (!::GetWindowRect(m_hWnd, &window))
        return FALSE;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromWindow(hWndCenter ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor))
        return FALSE;
    RECT center;
    if (hWndCenter && !::GetWindowRect(hWndCenter, &center))
        hWndCenter = nullptr;

    const POINT corner = centered_position(window, hWndCenter ? &center : nullptr, monitor.rcWork);
    return ::SetWindowPos(m_hWnd, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
