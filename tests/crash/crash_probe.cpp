// A program that installs the crash handler and then faults in the way its
// argument names. It prints the id of each thread that faults before it faults.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <windows.h>

#include "engine/crash/crash_handler.h"
#include "tests/crash/crash_probe_codes.h"

namespace {

void announce(const char* what) {
    std::printf("%s %lu\n", what, GetCurrentThreadId());
    std::fflush(stdout);
}

void access_violation() {
    volatile int* volatile target = nullptr;
    *target = 1;
}

void throw_uncaught() {
    throw std::runtime_error("nobody catches this");
}

bool own_crash_box_shown() {
    HWND box = nullptr;
    while ((box = FindWindowExA(nullptr, box, nullptr, "Tembrolux plugin error.")) != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(box, &process);
        if (process == GetCurrentProcessId())
            return true;
    }
    return false;
}

void fault_as_first() {
    announce("first");
    access_violation();
}

void fault_as_second() {
    announce("second");
    RaiseException(second_thread_fault_code, 0, 0, nullptr);
}

void wait_until(bool (*condition)()) {
    while (!condition())
        Sleep(20);
}

// Faults on a second thread once the first thread's message box is up, that
// is while the first thread is still inside the filter.
void fault_while_first_reports() {
    std::thread([] {
        wait_until(own_crash_box_shown);
        fault_as_second();
    }).detach();
    fault_as_first();
}

std::atomic<bool> window_in_foreground{false};

bool foreground_window_shown() {
    return window_in_foreground;
}

bool at_once() {
    return true;
}

// Shows a window, waits until it is the foreground window and pumps its
// messages until fault_now() says so; then faults with `fault`.
void run_foreground_window(bool (*fault_now)(), void (*fault)()) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"crash_probe_window";
    RegisterClassW(&window_class);
    HWND window = CreateWindowExW(0, window_class.lpszClassName, L"crash probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  320, 200, nullptr, nullptr, window_class.hInstance, nullptr);
    SetForegroundWindow(window);
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        if (GetForegroundWindow() == window)
            window_in_foreground = true;
        if (window_in_foreground && fault_now())
            fault();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// Two faulting threads, one of which owns the foreground window, so that the
// first thread's box is owned by a window of the first thread or of the second.
void fault_beside_foreground_window(bool window_thread_first) {
    if (window_thread_first) {
        std::thread(run_foreground_window, at_once, fault_as_first).detach();
        wait_until(own_crash_box_shown);
        fault_as_second();
    } else {
        std::thread(run_foreground_window, own_crash_box_shown, fault_as_second).detach();
        wait_until(foreground_window_shown);
        fault_as_first();
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    install_crash_handler();
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "access") == 0) {
        announce("first");
        access_violation();
    } else if (std::strcmp(mode, "throw") == 0) {
        announce("first");
        throw_uncaught();
    } else if (std::strcmp(mode, "abort") == 0) {
        announce("first");
        std::abort();
    } else if (std::strcmp(mode, "abort-on-thread") == 0) {
        std::thread([] {
            announce("first");
            std::abort();
        }).join();
    } else if (std::strcmp(mode, "second-thread") == 0) {
        fault_while_first_reports();
    } else if (std::strcmp(mode, "window-thread-first") == 0) {
        fault_beside_foreground_window(true);
    } else if (std::strcmp(mode, "window-thread-second") == 0) {
        fault_beside_foreground_window(false);
    }
    return 2;
}
