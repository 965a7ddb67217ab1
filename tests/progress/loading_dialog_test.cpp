#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "atl/atl_module.h"
#include "atl/window_centering.h"
#include "progress/loading_dialog_run.h"
#include "tests/support/test_timeouts.h"

namespace {

// Status texts in code page 936, as the engine gives them.
const char downloading_text[] = "\xd5\xfd\xd4\xda\xcf\xc2\xd4\xd8...";  // "正在下载..."
const char success_text[] = "\xb8\xfc\xd0\xc2\xb3\xc9\xb9\xa6 .";       // "更新成功 ."

// The window belongs to another thread of this process, so GetWindowTextW sends it a message and
// returns once that thread's message loop has answered.
std::wstring window_text(HWND hWnd) {
    wchar_t buffer[300] = {};
    GetWindowTextW(hWnd, buffer, 300);
    return buffer;
}

// GetHandleInformation fails for a handle that has been closed, which makes it a test that changes
// nothing.
bool handle_is_open(HANDLE handle) {
    DWORD flags;
    return GetHandleInformation(handle, &flags) != 0;
}

}  // namespace

TEST(loading_dialog, the_environment_uses_code_page_936) {
    // The byte strings above are in code page 936, so the wide texts expected below only match if
    // the process uses that page.
    ASSERT_EQ(GetACP(), 936u);
}

TEST(loading_dialog, open_then_close_at_once_shows_the_first_text_and_ends_cleanly) {
    loading_dialog_run run = open_loading_dialog(make_loading_dialog());
    ASSERT_TRUE(run.dialog);
    std::weak_ptr<CLoadingDlg> watched = run.dialog;
    HANDLE readyEvent = run.dialog->m_readyEvent.get();
    HWND dialog = run.dialog->m_hWnd;
    HWND bar = run.dialog->m_progressBar.m_hWnd;
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(bar, GetDlgItem(dialog, IDC_STATUS_TEXT));
    // The template's own text is already replaced when the worker wakes.
    EXPECT_EQ(window_text(bar), L"开始更新...");
    EXPECT_EQ(WaitForSingleObject(readyEvent, 0), WAIT_OBJECT_0);

    close_loading_dialog(run);
    EXPECT_FALSE(run.thread.joinable());
    EXPECT_FALSE(run.dialog);
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(handle_is_open(readyEvent));
}

TEST(loading_dialog, a_dialog_that_is_never_opened_closes_its_ready_event_when_it_goes) {
    std::shared_ptr<CLoadingDlg> dialog = make_loading_dialog();
    HANDLE readyEvent = dialog->m_readyEvent.get();
    ASSERT_TRUE(handle_is_open(readyEvent));
    EXPECT_EQ(WaitForSingleObject(readyEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    dialog.reset();
    EXPECT_FALSE(handle_is_open(readyEvent));
}

TEST(loading_dialog, texts_are_shown_in_the_order_set_and_the_last_one_stays) {
    loading_dialog_run run = open_loading_dialog("first");
    ASSERT_NE(run.dialog->m_progressBar.m_hWnd, nullptr);
    HWND bar = run.dialog->m_progressBar.m_hWnd;
    EXPECT_EQ(window_text(bar), L"first");

    run.dialog->SetStatusText(downloading_text);
    // The member keeps the text in its original bytes; only the window shows it converted.
    EXPECT_EQ(run.dialog->m_statusText, downloading_text);
    EXPECT_EQ(window_text(bar), L"正在下载...");
    run.dialog->SetStatusText(success_text);
    EXPECT_EQ(run.dialog->m_statusText, success_text);
    EXPECT_EQ(window_text(bar), L"更新成功 .");
    // The marquee keeps running meanwhile; the text stays the last one set.
    Sleep(100);
    EXPECT_EQ(window_text(bar), L"更新成功 .");
    close_loading_dialog(run);
}

TEST(loading_dialog, the_dialog_is_centred_in_the_work_area_without_an_owner) {
    loading_dialog_run run = open_loading_dialog("centred");
    HWND dialog = run.dialog->m_hWnd;
    ASSERT_NE(dialog, nullptr);
    RECT window;
    GetWindowRect(dialog, &window);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // Comparing left + right avoids halving odd sums. A difference of 2 in the sums is one pixel
    // between the centres.
    EXPECT_LE(std::abs((window.left + window.right) - (work.left + work.right)), 2);
    EXPECT_LE(std::abs((window.top + window.bottom) - (work.top + work.bottom)), 2);
    EXPECT_EQ(GetWindowLongPtrW(dialog, GWL_STYLE) & WS_CAPTION, 0);
    close_loading_dialog(run);
}

namespace {

// A top-level window in the foreground, run by a thread of its own as
// another program's window would be.
class foreground_window {
public:
    // Returns only when the window exists and has been shown, so m_hWnd can be read at once. The
    // window is created inside the thread because its messages go to the thread that made it.
    foreground_window(RECT area, int show) {
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_thread = std::thread([this, area, show, ready] {
            m_hWnd = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_BORDER, area.left, area.top,
                                     area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
            ShowWindow(m_hWnd, show);
            SetForegroundWindow(m_hWnd);
            SetEvent(ready);
            MSG msg;
            // GetMessageW returns 0 for WM_QUIT, which the destructor posts; the thread then
            // destroys its own window.
            while (GetMessageW(&msg, nullptr, 0, 0) > 0)
                DispatchMessageW(&msg);
            DestroyWindow(m_hWnd);
        });
        WaitForSingleObject(ready, INFINITE);
        CloseHandle(ready);
    }
    ~foreground_window() {
        // Only the creating thread may destroy a window, so the thread is asked to end instead.
        // Its id is taken from the window, which lives until the loop has ended.
        PostThreadMessageW(GetWindowThreadProcessId(m_hWnd, nullptr), WM_QUIT, 0, 0);
        // The thread uses this object, and destroying a std::thread that was not joined would end
        // the program.
        m_thread.join();
    }
    HWND m_hWnd = nullptr;

private:
    std::thread m_thread;
};

RECT work_area_of(HWND hWnd) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

}  // namespace

TEST(loading_dialog, centred_over_a_visible_owner_and_kept_inside_the_work_area) {
    const RECT work = work_area_of(GetDesktopWindow());
    struct row {
        const char* name;
        RECT owner;
        int show;
        bool overOwner;
    } rows[] = {
        {"owner in the middle", {300, 200, 900, 700}, SW_SHOWNORMAL, true},
        {"owner at the bottom right edge",
         {work.right - 100, work.bottom - 50, work.right + 100, work.bottom + 50},
         SW_SHOWNORMAL,
         true},
        {"owner hidden", {0, 0, 300, 200}, SW_HIDE, false},
        {"owner minimised", {0, 0, 300, 200}, SW_SHOWMINNOACTIVE, false},
    };
    for (const row& r : rows) {
        foreground_window owner(r.owner, r.show);
        if (r.overOwner) {
            ASSERT_EQ(GetForegroundWindow(), owner.m_hWnd) << r.name;
        }
        loading_dialog_run run = open_loading_dialog("centred");
        HWND dialog = run.dialog->m_hWnd;
        ASSERT_NE(dialog, nullptr) << r.name;
        RECT ownerRect, window;
        GetWindowRect(owner.m_hWnd, &ownerRect);
        GetWindowRect(dialog, &window);
        const POINT expected = centered_position(window, r.overOwner ? &ownerRect : nullptr, work_area_of(dialog));
        EXPECT_EQ(window.left, expected.x) << r.name;
        EXPECT_EQ(window.top, expected.y) << r.name;
        EXPECT_GE(window.left, work.left) << r.name;
        EXPECT_LE(window.right, work.right) << r.name;
        EXPECT_LE(window.bottom, work.bottom) << r.name;
        close_loading_dialog(run);
    }
}

TEST(loading_dialog, escape_cancel_and_the_close_command_leave_it_open) {
    loading_dialog_run run = open_loading_dialog("busy");
    HWND dialog = run.dialog->m_hWnd;
    HWND bar = run.dialog->m_progressBar.m_hWnd;
    ASSERT_NE(dialog, nullptr);

    // The keys are posted, not sent, because a dialog's message loop turns Escape into a cancel
    // command and a sent message would go round that loop.
    PostMessageW(bar, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(bar, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);  // Alt+F4
    SendMessageW(dialog, WM_CLOSE, 0, 0);
    Sleep(300);  // lets the posted keys through the modal loop
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(run.dialog->m_hWnd, dialog);

    close_loading_dialog(run);
    EXPECT_FALSE(IsWindow(dialog));
}

TEST(loading_dialog, a_missing_template_lets_open_return_and_close_end_with_texts_only_stored) {
    // A resource module without template 101.
    HMODULE noTemplate = GetModuleHandleW(L"kernel32.dll");
    // Makes sure of the premise: if this module had such a template, the test would prove nothing.
    ASSERT_EQ(FindResourceW(noTemplate, MAKEINTRESOURCEW(IDD_LOADING_DLG), RT_DIALOG), nullptr);
    CComModule module;
    module.Init(nullptr, GetModuleHandleW(nullptr));
    // Only the resource lookup is moved to the other module; the instance stays that of the test
    // program.
    module.SetResourceInstance(noTemplate);
    // A destructor calls Term even when a failed ASSERT leaves the test early. Declared before the
    // run, it acts after the run has been destroyed.
    struct term_at_end {
        CComModule& module;
        ~term_at_end() { module.Term(); }
    } termAtEnd{module};

    // Opening has to return although no window ever comes up; otherwise the worker would wait here
    // for good.
    loading_dialog_run run = open_loading_dialog("first");
    EXPECT_EQ(run.dialog->m_hWnd, nullptr);
    EXPECT_EQ(run.dialog->m_progressBar.m_hWnd, nullptr);
    // With no window the text is just stored.
    run.dialog->SetStatusText(success_text);
    EXPECT_EQ(run.dialog->m_statusText, success_text);
    close_loading_dialog(run);
    EXPECT_FALSE(run.thread.joinable());
}

TEST(loading_dialog, two_dialogs_run_at_once_on_two_workers) {
    HANDLE bothOpen = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> opened{0};
    HWND dialogs[2] = {};
    std::wstring shown[2];
    auto worker = [&](int index, const char* text) {
        loading_dialog_run run = open_loading_dialog(text);
        dialogs[index] = run.dialog->m_hWnd;
        if (++opened == 2)
            SetEvent(bothOpen);
        WaitForSingleObject(bothOpen, test_timeouts::soon_ms);
        run.dialog->SetStatusText(index == 0 ? "install" : "setup");
        shown[index] = window_text(run.dialog->m_progressBar.m_hWnd);
        close_loading_dialog(run);
    };
    std::thread install(worker, 0, "install start");
    std::thread setup(worker, 1, "setup start");
    install.join();
    setup.join();
    CloseHandle(bothOpen);

    EXPECT_NE(dialogs[0], nullptr);
    EXPECT_NE(dialogs[1], nullptr);
    EXPECT_NE(dialogs[0], dialogs[1]);
    EXPECT_EQ(shown[0], L"install");
    EXPECT_EQ(shown[1], L"setup");
    EXPECT_FALSE(IsWindow(dialogs[0]));
    EXPECT_FALSE(IsWindow(dialogs[1]));
}
