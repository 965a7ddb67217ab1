// A program that installs the crash handler and then faults in the way its
// argument names. It prints the id of each thread that faults before it faults.
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <windows.h>

#include "crash_handler.h"
#include "crash_probe_codes.h"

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

// Faults on a second thread once the first thread's message box is up, that
// is while the first thread is still inside the filter.
void fault_while_first_reports() {
    std::thread([] {
        while (!own_crash_box_shown())
            Sleep(20);
        announce("second");
        RaiseException(second_thread_fault_code, 0, 0, nullptr);
    }).detach();
    announce("first");
    access_violation();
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
    } else if (std::strcmp(mode, "second-thread") == 0) {
        fault_while_first_reports();
    }
    return 2;
}
