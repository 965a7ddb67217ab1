#include "engine/crash/crash_handler.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>

#include <dbghelp.h>

#include "engine/crash/dump_text.h"
#include "engine/crash/fault_guard.h"
#include "engine/profile/user_profile.h"
#include "win/scoped_handle.h"

std::string dump_file_path;

namespace {

// The thread whose fault is being reported. A process writes one dump: a
// thread that faults while another reports sleeps, so that it does not cut
// the dump short; once that report is over, the system ends the process for
// the first fault, and the sleep with it.
std::atomic<DWORD> reporting_thread{0};

// How long that thread sleeps before it hands its own fault to the
// system, which then ends the process. It cannot wait for ever: the report
// may need that thread (the box is owned by the foreground window, which may
// be the thread's own, or the thread holds a lock the dump writer takes), and
// then neither would end. The sleep has to cover the writing of the dump,
// which takes about a second for this small process; ten seconds leave room
// for a loaded machine or a slow disk. A box still up by then goes with the
// process.
constexpr DWORD other_report_wait_ms = 10000;

struct dump_job {
    EXCEPTION_POINTERS* exception;
    HANDLE file;
};

void write_dump_and_tell_user(void* context) {
    const dump_job& job = *static_cast<dump_job*>(context);
    MINIDUMP_EXCEPTION_INFORMATION information;
    information.ThreadId = GetCurrentThreadId();
    information.ExceptionPointers = job.exception;
    information.ClientPointers = FALSE;
    if (!MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), job.file, MiniDumpNormal, &information, nullptr,
                           nullptr))
        return;
    char text[dump_message_size];
    format_dump_message(dump_file_path.c_str(), text);
    MessageBoxA(GetForegroundWindow(), text, "Tembrolux plugin error.", MB_OK);
}

// The run-time library ends an uncaught C++ exception in std::terminate and
// abort, past the unhandled-exception filter; raising a structured exception
// from here sends it to the filter with the throwing stack still in place.
[[noreturn]] void raise_uncaught_exception() {
    RaiseException(uncaught_exception_code, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    std::abort();
}

// The run-time library's abort, whoever calls it (the run-time itself when
// it cannot allocate what a throw needs, a library's check), raises SIGABRT
// and then exits with code 3, past the filter and without a dump; raising a
// structured exception from the signal's handler sends it to the filter, with
// the aborting stack still in place. It never returns.
void raise_abort(int) {
    RaiseException(abort_exception_code, EXCEPTION_NONCONTINUABLE, 0, nullptr);
}

std::string module_file_name() {
    char path[512];
    // A longer path comes back cut off (and terminated); the cut-off text is used as it is.
    if (GetModuleFileNameA(nullptr, path, sizeof path) == 0)
        return {};
    path[sizeof path - 1] = '\0';
    return std::string(path);
}

}  // namespace

void install_crash_handler() {
    dump_file_path = get_dump_base_path() + ".mdmp";
    SetUnhandledExceptionFilter(write_crash_dump);
    std::set_terminate(raise_uncaught_exception);
    std::signal(SIGABRT, raise_abort);
}

std::string get_dump_base_path() {
    const std::string module_path = module_file_name();
    const std::string directory = user_profile_directory();
    if (directory.empty())
        return {};
    return dump_base_path_from(directory, module_path);
}

LONG WINAPI write_crash_dump(EXCEPTION_POINTERS* exception) {
    const DWORD self = GetCurrentThreadId();
    DWORD reporting = 0;
    if (!reporting_thread.compare_exchange_strong(reporting, self) && reporting != self) {
        Sleep(other_report_wait_ms);
        return EXCEPTION_CONTINUE_SEARCH;
    }
    const scoped_file_handle file(
        CreateFileA(dump_file_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return EXCEPTION_CONTINUE_SEARCH;
    dump_job job{exception, file.get()};
    run_guarded(write_dump_and_tell_user, &job);
    return EXCEPTION_CONTINUE_SEARCH;
}
