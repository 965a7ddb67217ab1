#pragma once
// CWindowImpl: a window whose messages go first to a C++ object's message map.
// The object is found through a window property set when the window is
// created (a thread-local "being created" pointer bridges the first messages)
// or subclassed; it is removed at WM_NCDESTROY, after which m_hWnd is null.
#include "atl/atl_message_map.h"
#include "atl/atl_window.h"

// Styles a window gets when Create is given none.
template <DWORD style, DWORD exStyle = 0>
class CWinTraits {
public:
    static DWORD GetWndStyle(DWORD given) { return given == 0 ? style : given; }
    static DWORD GetWndExStyle(DWORD given) { return given == 0 ? exStyle : given; }
};

using CControlWinTraits = CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>;

class CWindowImplBase : public CWindow, public CMessageMap {
public:
    CWindowImplBase() = default;
    CWindowImplBase(const CWindowImplBase&) = delete;
    CWindowImplBase& operator=(const CWindowImplBase&) = delete;
    virtual ~CWindowImplBase();

    virtual WNDPROC GetWindowProc() { return WindowProc; }
    // Called after the window's last message (WM_NCDESTROY), with m_hWnd null.
    virtual void OnFinalMessage(HWND) {}

    // Attaches the object to an existing window of this process: from then on
    // its message map sees the window's messages first and the window's own
    // procedure gets the rest. False if the object already has a window or the
    // window cannot be subclassed.
    BOOL SubclassWindow(HWND hWnd);

    // What a message the map leaves unhandled gets: the replaced procedure.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Creates a window of the layer's default window class.
    HWND CreateInClass(HWND parent, _U_RECT rect, const wchar_t* name, DWORD style, DWORD exStyle);

private:
    LRESULT Route(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC m_pfnSuperWindowProc = ::DefWindowProcW;
};

template <class T, class TWinTraits = CControlWinTraits>
class CWindowImpl : public CWindowImplBase {
public:
    HWND Create(HWND parent, _U_RECT rect = nullptr, const wchar_t* name = nullptr, DWORD style = 0,
                DWORD exStyle = 0) {
        return CreateInClass(parent, rect, name, TWinTraits::GetWndStyle(style), TWinTraits::GetWndExStyle(exStyle));
    }
};
