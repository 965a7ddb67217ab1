// Whole crashes of crash_probe.exe: the dump it leaves in the profile
// directory, the message box it shows, and how the process ends.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <windows.h>
#include <dbghelp.h>
#include <userenv.h>

#include "engine/crash/crash_handler.h"
#include "tests/crash/crash_probe_codes.h"
#include "tests/support/test_files.h"
#include "tests/support/updater_process.h"

namespace {

const char crash_caption[] = "Tembrolux plugin error.";

std::string profile_directory() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    char directory[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    GetUserProfileDirectoryA(token, directory, &size);
    CloseHandle(token);
    return directory;
}

// After our filter, Wine's own crash handling starts its debugger, whose
// crash dialog would wait for a click; without the dialog it ends the
// process with the fault's code.
void turn_off_wine_crash_dialog() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineDbg", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    const DWORD off = 0;
    RegSetValueExA(key, "ShowCrashDialog", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
    RegCloseKey(key);
}

struct dump_exception {
    bool found = false;
    DWORD thread_id = 0;
    DWORD code = 0;
};

// The exception stream of a minidump: which thread faulted, and with what.
dump_exception read_dump_exception(const std::string& dump) {
    dump_exception result;
    if (dump.size() < sizeof(MINIDUMP_HEADER))
        return result;
    const auto* header = reinterpret_cast<const MINIDUMP_HEADER*>(dump.data());
    const std::size_t directory_end =
        header->StreamDirectoryRva + std::size_t(header->NumberOfStreams) * sizeof(MINIDUMP_DIRECTORY);
    if (directory_end > dump.size())
        return result;
    const auto* directory = reinterpret_cast<const MINIDUMP_DIRECTORY*>(dump.data() + header->StreamDirectoryRva);
    for (ULONG32 i = 0; i < header->NumberOfStreams; ++i) {
        if (directory[i].StreamType != ExceptionStream ||
            directory[i].Location.Rva + sizeof(MINIDUMP_EXCEPTION_STREAM) > dump.size())
            continue;
        const auto* stream =
            reinterpret_cast<const MINIDUMP_EXCEPTION_STREAM*>(dump.data() + directory[i].Location.Rva);
        result.found = true;
        result.thread_id = stream->ThreadId;
        result.code = stream->ExceptionRecord.ExceptionCode;
    }
    return result;
}

std::string window_text(HWND window) {
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

struct message_box {
    HWND window = nullptr;
    std::string caption;
    std::string text;
    HWND button = nullptr;
    int button_id = 0;
    DWORD owner_thread = 0;  // the thread of the window that owns the box
};

// The process's crash box, once its text and button are in place.
message_box crash_box_of(DWORD process_id) {
    for (HWND window = nullptr; (window = FindWindowExA(nullptr, window, nullptr, crash_caption)) != nullptr;) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != process_id)
            continue;
        message_box box;
        box.window = window;
        box.caption = window_text(window);
        box.owner_thread = GetWindowThreadProcessId(GetWindow(window, GW_OWNER), nullptr);
        for (HWND child = nullptr; (child = FindWindowExA(window, child, nullptr, nullptr)) != nullptr;) {
            char class_name[64] = "";
            GetClassNameA(child, class_name, sizeof class_name);
            // The box hides the buttons its style does not use.
            if (_stricmp(class_name, "Button") == 0 && IsWindowVisible(child)) {
                box.button = child;
                box.button_id = GetDlgCtrlID(child);
            } else if (_stricmp(class_name, "Static") == 0 && !window_text(child).empty())
                box.text = window_text(child);
        }
        if (box.button && !box.text.empty())
            return box;
    }
    return {};
}

// One run of crash_probe.exe in the given mode: the crash box it
// showed and how it ended.
class probe_run {
public:
    probe_run(const std::wstring& program, const char* mode)
        : m_child(program, std::wstring(mode, mode + strlen(mode))) {}

    bool started() const { return m_child.started(); }

    // Waits for the crash box, then for `before_pressing` in the output, and
    // presses the box's button until the box is gone.
    message_box press_crash_box(const std::string& before_pressing = "", DWORD timeout_ms = 20000) {
        const DWORD start = GetTickCount();
        message_box box;
        while (!box.window || m_child.console_output().find(before_pressing) == std::string::npos) {
            if (GetTickCount() - start >= timeout_ms || m_child.wait_for_end(0))
                return box;
            if (!box.window)
                box = crash_box_of(m_child.id());
        }
        if (!before_pressing.empty()) {
            Sleep(1000);  // lets the other thread's fault reach the filter
            EXPECT_EQ(crash_box_of(m_child.id()).window, box.window) << "one crash box only";
        }
        // What the button sends when it is clicked, repeated while the box
        // is still being set up and may not have its final button yet (or
        // cannot close). The output is read meanwhile, so that the system's
        // crash handling never waits for room to write.
        for (message_box now = box; now.window && GetTickCount() - start < timeout_ms;
             now = crash_box_of(m_child.id())) {
            PostMessageW(now.window, WM_COMMAND, MAKEWPARAM(now.button_id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(now.button));
            Sleep(200);
            m_child.console_output();
        }
        return box;
    }

    // The system's crash handling may write to the output too; it is read meanwhile.
    DWORD wait_for_exit(DWORD timeout_ms = 20000) { return m_child.wait(timeout_ms); }

    // The id the probe printed after `what`, for a thread about to fault.
    DWORD announced_thread(const std::string& what) {
        const std::string& output = m_child.console_output();
        const std::size_t at = output.find(what + " ");
        return at == std::string::npos ? 0 : std::stoul(output.substr(at + what.size() + 1));
    }

private:
    child_process m_child;
};

class crash_report : public ::testing::Test {
protected:
    static void SetUpTestSuite() { turn_off_wine_crash_dialog(); }

    void SetUp() override { DeleteFileA(dump_path.c_str()); }
    void TearDown() override { DeleteFileA(dump_path.c_str()); }

    // The expected outcome of a crash whose box the user presses: the dump
    // of the first fault, and the process ended by the system with the code
    // of the fault whose filter returned first (by default the first).
    void expect_reported_crash(probe_run& probe, DWORD fault_code, const std::string& before_pressing = "",
                               DWORD exit_code = 0) {
        const message_box box = probe.press_crash_box(before_pressing);
        box_owner_thread = box.owner_thread;
        ASSERT_NE(box.window, nullptr) << "no crash box";
        EXPECT_EQ(box.caption, crash_caption);
        EXPECT_EQ(box.button_id, IDOK);
        EXPECT_EQ(box.text, "Minidump information has been written to " + dump_path + ".\n");
        EXPECT_EQ(probe.wait_for_exit(), exit_code ? exit_code : fault_code);
        const std::string dump = read_file(dump_path);
        ASSERT_GE(dump.size(), 4u);
        EXPECT_EQ(dump.substr(0, 4), "MDMP");
        const dump_exception exception = read_dump_exception(dump);
        ASSERT_TRUE(exception.found);
        EXPECT_EQ(exception.thread_id, probe.announced_thread("first"));
        EXPECT_EQ(exception.code, fault_code);
    }

    DWORD box_owner_thread = 0;
    const std::wstring program = program_folder() + L"\\crash_probe.exe";
    const std::string dump_path = profile_directory() + "\\crash_probe.exe.mdmp";
};

TEST_F(crash_report, access_violation_leaves_a_dump_replacing_an_older_one) {
    {
        std::ofstream older(dump_path, std::ios::binary);
        older << std::string(8 << 20, 'x');
    }
    probe_run probe(program, "access");
    ASSERT_TRUE(probe.started());
    expect_reported_crash(probe, EXCEPTION_ACCESS_VIOLATION);
    const std::string dump = read_file(dump_path);
    EXPECT_LT(dump.size(), std::size_t(8 << 20)) << "the older file was not cut";
}

TEST_F(crash_report, uncaught_cpp_exception_reaches_the_filter) {
    probe_run probe(program, "throw");
    ASSERT_TRUE(probe.started());
    expect_reported_crash(probe, uncaught_exception_code);
}

TEST_F(crash_report, abort_on_any_thread_reaches_the_filter) {
    for (const char* mode : {"abort", "abort-on-thread"}) {
        SCOPED_TRACE(mode);
        probe_run probe(program, mode);
        ASSERT_TRUE(probe.started());
        expect_reported_crash(probe, abort_exception_code);
        DeleteFileA(dump_path.c_str());
    }
}

TEST_F(crash_report, second_thread_fault_waits_for_the_first_report) {
    probe_run probe(program, "second-thread");
    ASSERT_TRUE(probe.started());
    expect_reported_crash(probe, EXCEPTION_ACCESS_VIOLATION, "second ");
    EXPECT_NE(probe.announced_thread("second"), 0u);
}

// The box is owned by the foreground window, which is the first faulting
// thread's: the second waits, and the report ends when the box is pressed.
TEST_F(crash_report, fault_beside_the_box_owner_waits_for_its_report) {
    probe_run probe(program, "window-thread-first");
    ASSERT_TRUE(probe.started());
    expect_reported_crash(probe, EXCEPTION_ACCESS_VIOLATION, "second ");
    EXPECT_EQ(box_owner_thread, probe.announced_thread("first"));
}

// The foreground window that owns the box is the second faulting thread's,
// which the box needs in order to close. That thread waits a bounded time
// only; then the process ends with its fault, the first thread's dump whole.
TEST_F(crash_report, fault_of_the_box_owner_ends_the_process_after_a_bounded_wait) {
    probe_run probe(program, "window-thread-second");
    ASSERT_TRUE(probe.started());
    expect_reported_crash(probe, EXCEPTION_ACCESS_VIOLATION, "second ", second_thread_fault_code);
    EXPECT_EQ(box_owner_thread, probe.announced_thread("second"));
}

}  // namespace
