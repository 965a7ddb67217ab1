#include "engine/update/hidden_main_window.h"

#include "engine/link/framed_messages.h"
#include "engine/link/proxy_client.h"

LRESULT hidden_main_window::on_query_end_session(UINT, WPARAM, LPARAM, BOOL& handled) {
    try {
        proxy_client_instance->send(outgoing_type::session_ending, "", "");
    } catch (...) {
        // The link may be gone already; the session ends regardless.
    }
    DestroyWindow();
    PostQuitMessage(0);
    handled = TRUE;
    return FALSE;
}
