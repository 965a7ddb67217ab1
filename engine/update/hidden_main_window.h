#pragma once
// A hidden top-level window: the system sends its end-of-session query to
// every top-level window, and this one tells the print service about it.
#include "atl/atl_window_impl.h"

// WS_POPUP | WS_MAXIMIZE | WS_BORDER | WS_SYSMENU
constexpr DWORD hidden_main_window_style = 0x81880000;

class hidden_main_window : public CWindowImpl<hidden_main_window> {
public:
    BEGIN_MSG_MAP(hidden_main_window)
        MESSAGE_HANDLER(WM_QUERYENDSESSION, on_query_end_session)
    END_MSG_MAP()

    LRESULT on_query_end_session(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
};
