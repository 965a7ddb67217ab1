#pragma once
// The message-map macros of our ATL-like layer. A map defines
// ProcessWindowMessage; a handler has the form
//   LRESULT OnSomething(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled)
// and may clear `handled` to pass the message on.
#include <windows.h>

// Implemented by every class with a message map.
class CMessageMap {
public:
    // True when the message was handled; its answer is then in `result`.
    virtual BOOL ProcessWindowMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD msgMapId = 0) = 0;

protected:
    ~CMessageMap() = default;
};

// The macros open and close blocks that the formatter cannot see.
// clang-format off
#define BEGIN_MSG_MAP(theClass)                                                               \
public:                                                                                       \
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,             \
                              LRESULT& lResult, DWORD dwMsgMapID = 0) override {              \
        BOOL bHandled = TRUE;                                                                 \
        (void)hWnd;                                                                           \
        (void)uMsg;                                                                           \
        (void)wParam;                                                                         \
        (void)lParam;                                                                         \
        (void)lResult;                                                                        \
        (void)bHandled;                                                                       \
        switch (dwMsgMapID) {                                                                 \
        case 0:

#define MESSAGE_HANDLER(msg, func)                                                            \
    if (uMsg == (msg)) {                                                                      \
        bHandled = TRUE;                                                                      \
        lResult = func(uMsg, wParam, lParam, bHandled);                                       \
        if (bHandled)                                                                         \
            return TRUE;                                                                      \
    }

#define END_MSG_MAP()                                                                         \
            break;                                                                            \
        default:                                                                              \
            break;                                                                            \
        }                                                                                     \
        return FALSE;                                                                         \
    }
// clang-format on
