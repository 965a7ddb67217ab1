#pragma once
// CWindow: a thin holder of a window handle with the few calls the updater's
// windows and dialogs make on it.
#include <windows.h>

// A rectangle argument that accepts a RECT, a pointer to one or nothing.
class _U_RECT {
public:
    _U_RECT(RECT* rect = nullptr) : m_lpRect(rect) {}
    _U_RECT(RECT& rect) : m_lpRect(&rect) {}
    RECT* m_lpRect;
};

class CWindow {
public:
    // Default position and size: CreateWindowEx's CW_USEDEFAULT for all four.
    static RECT rcDefault;

    explicit CWindow(HWND hWnd = nullptr) : m_hWnd(hWnd) {}
    operator HWND() const { return m_hWnd; }

    void Attach(HWND hWnd) { m_hWnd = hWnd; }

    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
    BOOL DestroyWindow();
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL SetWindowTextW(const wchar_t* text) { return ::SetWindowTextW(m_hWnd, text); }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    HWND GetParent() const { return ::GetParent(m_hWnd); }
    BOOL GetClientRect(RECT* rect) const { return ::GetClientRect(m_hWnd, rect); }
    BOOL InvalidateRect(const RECT* rect, BOOL erase = TRUE) { return ::InvalidateRect(m_hWnd, rect, erase); }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC callback = nullptr) {
        return ::SetTimer(m_hWnd, id, elapse, callback);
    }
    LRESULT SendMessageW(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessageW(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }

    // Centres a top-level window over hWndCenter (its owner when none is
    // given) if that window is visible and not minimised, else in the work
    // area of the nearest monitor; then keeps it inside that work area.
    // Size, Z order and activation stay.
    BOOL CenterWindow(HWND hWndCenter = nullptr);

    HWND m_hWnd;
};
