#include <gtest/gtest.h>

#include "tests/support/sim_print_service.h"
#include "tests/support/test_timeouts.h"
#include "tests/support/updater_process.h"

namespace {

struct window_search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK match_hidden_window(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<window_search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const DWORD wanted = WS_POPUP | WS_BORDER | WS_SYSMENU;
    if (owner == search->process && (style & wanted) == wanted) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The updater's hidden top-level window, found by its process and its style.
HWND hidden_window_of(DWORD process) {
    window_search search{process, nullptr};
    for (int attempt = 0; attempt < 100 && !search.found; ++attempt) {
        EnumWindows(match_hidden_window, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(50);
    }
    return search.found;
}

TEST(session_end, the_service_is_told_and_the_updater_goes_on) {
    sim_print_service service;
    updater_process updater(L"-port:" + std::to_wstring(service.port()));
    ASSERT_TRUE(service.accept_connection());
    ASSERT_TRUE(service.wait_for_frames(1));

    const HWND window = hidden_window_of(updater.id());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    DWORD_PTR answer = 1;
    ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_EQ(answer, 0u);

    ASSERT_TRUE(service.wait_for_frames(2));
    const received_frame notice = service.frames()[1];
    EXPECT_EQ(notice.type, 4);
    EXPECT_EQ(notice.name, "");
    EXPECT_EQ(notice.body, "");
    EXPECT_FALSE(IsWindow(window));

    EXPECT_EQ(updater.wait(test_timeouts::quiet_ms), STILL_ACTIVE) << "the run goes on until the link ends";
    EXPECT_EQ(service.frames().size(), 2u);
    service.close_connection();
    EXPECT_EQ(static_cast<int>(updater.wait()), 0);
}

}  // namespace
