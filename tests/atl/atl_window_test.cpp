#include <gtest/gtest.h>

#include <string>

#include "atl/atl_window_impl.h"
#include "atl/window_centering.h"

namespace {

class counting_window : public CWindowImpl<counting_window> {
public:
    BEGIN_MSG_MAP(counting_window)
        MESSAGE_HANDLER(WM_APP, on_app)
        MESSAGE_HANDLER(WM_SETTEXT, on_set_text)
    END_MSG_MAP()

    LRESULT on_app(UINT, WPARAM wParam, LPARAM, BOOL&) {
        ++app_messages;
        return static_cast<LRESULT>(wParam) * 2;
    }
    // Sees the text first, then passes it on to the window's own procedure.
    LRESULT on_set_text(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
        seen_text = reinterpret_cast<const wchar_t*>(lParam);
        handled = FALSE;
        return 0;
    }
    void OnFinalMessage(HWND hWnd) override { final_window = hWnd; }

    int app_messages = 0;
    std::wstring seen_text;
    HWND final_window = nullptr;
};

std::wstring window_text(HWND hWnd) {
    wchar_t buffer[64] = {};
    GetWindowTextW(hWnd, buffer, 64);
    return buffer;
}

}  // namespace

TEST(window_impl, top_level_window_routes_its_messages_and_forgets_its_handle_at_the_end) {
    counting_window window;
    HWND hWnd = window.Create(nullptr, CWindow::rcDefault, nullptr, WS_POPUP | WS_BORDER | WS_SYSMENU, 0);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(window.m_hWnd, hWnd);
    window.ShowWindow(SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(hWnd));

    EXPECT_EQ(SendMessageW(hWnd, WM_APP, 21, 0), 42);
    EXPECT_EQ(window.app_messages, 1);
    // Unhandled messages reach the default procedure: the text is stored.
    SetWindowTextW(hWnd, L"hidden");
    EXPECT_EQ(window.seen_text, L"hidden");
    EXPECT_EQ(window_text(hWnd), L"hidden");

    EXPECT_TRUE(window.DestroyWindow());
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_EQ(window.final_window, hWnd);
    EXPECT_FALSE(IsWindow(hWnd));
}

TEST(window_impl, create_takes_a_rectangle_pointer_or_none) {
    RECT area = {10, 20, 110, 70};
    counting_window placed;
    ASSERT_NE(placed.Create(nullptr, &area, L"placed", WS_POPUP), nullptr);
    RECT got;
    GetWindowRect(placed, &got);
    EXPECT_EQ(got.left, 10);
    EXPECT_EQ(got.bottom - got.top, 50);
    EXPECT_EQ(window_text(placed), L"placed");

    counting_window unplaced;
    ASSERT_NE(unplaced.Create(nullptr, nullptr, nullptr, WS_POPUP), nullptr);
    // A second window on the same object is refused.
    EXPECT_EQ(unplaced.Create(nullptr, nullptr, nullptr, WS_POPUP), nullptr);
    // Without a style the control traits apply: a child, which needs a parent.
    counting_window child;
    EXPECT_EQ(child.Create(nullptr), nullptr);
    EXPECT_EQ(child.m_hWnd, nullptr);
    placed.DestroyWindow();
    unplaced.DestroyWindow();
}

TEST(window_impl, subclassed_control_sees_messages_first_and_keeps_its_own_procedure) {
    counting_window parent;
    ASSERT_NE(parent.Create(nullptr, nullptr, nullptr, WS_POPUP), nullptr);
    HWND control = CreateWindowExW(0, L"STATIC", L"before", WS_CHILD | WS_VISIBLE, 0, 0, 50, 10, parent, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(control, nullptr);

    counting_window bar;
    ASSERT_TRUE(bar.SubclassWindow(control));
    EXPECT_FALSE(bar.SubclassWindow(control));
    EXPECT_EQ(SendMessageW(control, WM_APP, 5, 0), 10);
    SetWindowTextW(control, L"after");
    EXPECT_EQ(bar.seen_text, L"after");
    EXPECT_EQ(window_text(control), L"after");

    // Destroying the parent takes the control and ends the subclassing.
    parent.DestroyWindow();
    EXPECT_EQ(bar.m_hWnd, nullptr);
    EXPECT_EQ(bar.final_window, control);
}

TEST(window_impl, subclassing_a_window_that_is_gone_fails) {
    counting_window bar;
    EXPECT_FALSE(bar.SubclassWindow(nullptr));
    EXPECT_EQ(bar.m_hWnd, nullptr);
}

TEST(window_centering, centres_over_the_given_rectangle_or_the_work_area_and_stays_inside) {
    const RECT work = {0, 0, 1000, 800};
    const RECT window = {0, 0, 200, 100};
    struct case_row {
        const char* name;
        bool hasCenter;
        RECT center;
        LONG x, y;
    } rows[] = {
        {"no owner: work area", false, {}, 400, 350},
        {"owner in the middle", true, {300, 300, 700, 500}, 400, 350},
        {"owner at the right edge", true, {900, 700, 1100, 900}, 800, 700},
        {"owner at the left top", true, {-300, -100, 100, 100}, 0, 0},
    };
    for (const case_row& row : rows) {
        const POINT corner = centered_position(window, row.hasCenter ? &row.center : nullptr, work);
        EXPECT_EQ(corner.x, row.x) << row.name;
        EXPECT_EQ(corner.y, row.y) << row.name;
    }
    // Larger than the work area: kept to its left and top edges.
    const RECT huge = {0, 0, 1200, 900};
    const POINT corner = centered_position(huge, nullptr, work);
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
}
