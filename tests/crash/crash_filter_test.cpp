// The filter called directly; a window hook counts the message boxes it makes.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>
#include <userenv.h>

#include "engine/crash/crash_handler.h"

namespace {

struct hook_log {
    int windows_created = 0;
};
// At namespace scope because the hook procedure receives no pointer of the caller's own.
hook_log hook_seen;

// Runs for every window the hooked thread creates, a message box's child controls included, so the
// tests compare the count only with zero.
LRESULT CALLBACK watch_window_creation(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND)
        ++hook_seen.windows_created;
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

std::string temp_path(const char* name) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

class crash_filter : public ::testing::Test {
protected:
    void SetUp() override {
        saved_path = dump_file_path;
        hook_seen = {};
        hook = SetWindowsHookExW(WH_CBT, watch_window_creation, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook, nullptr);
        // Real registers of this thread, with the record's address taken from the same context so
        // the two agree; Eip exists only in 32-bit x86 builds.
        RtlCaptureContext(&context);
        record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
        record.ExceptionAddress = reinterpret_cast<void*>(context.Eip);
        pointers = {&record, &context};
    }
    void TearDown() override {
        UnhookWindowsHookEx(hook);
        // Deletes the test's own file before the saved path returns; the other way round, the file
        // at the saved path would go.
        DeleteFileA(dump_file_path.c_str());
        dump_file_path = saved_path;
    }

    std::string saved_path;
    HHOOK hook = nullptr;
    CONTEXT context{};
    EXCEPTION_RECORD record{};
    EXCEPTION_POINTERS pointers{};
};

// Exception information that points nowhere makes the dump writer fault.
TEST_F(crash_filter, fault_inside_the_dump_writing_is_swallowed_and_the_file_closed) {
    dump_file_path = temp_path("crash_filter_dump_fault.mdmp");
    // Address 16 is not null, so a plain null check would let it through, yet it lies in a page
    // that is never mapped.
    pointers = {reinterpret_cast<EXCEPTION_RECORD*>(16), reinterpret_cast<CONTEXT*>(16)};
    EXPECT_EQ(write_crash_dump(&pointers), EXCEPTION_CONTINUE_SEARCH);
    EXPECT_EQ(hook_seen.windows_created, 0) << "no message after a failed dump";

    // With share mode 0 the open fails while another handle to the file is open, and OPEN_EXISTING
    // also makes it fail if no file was made.
    HANDLE file = CreateFileA(dump_file_path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << "the dump file is still open";
    CloseHandle(file);
}

TEST_F(crash_filter, no_dump_and_no_message_when_the_file_cannot_be_made) {
    // The folder in this path does not exist, and opening a file for writing creates no folders.
    dump_file_path = temp_path("no such folder\\crash_filter.mdmp");
    EXPECT_EQ(write_crash_dump(&pointers), EXCEPTION_CONTINUE_SEARCH);
    EXPECT_EQ(hook_seen.windows_created, 0);
    EXPECT_EQ(GetFileAttributesA(dump_file_path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(dump_base_path, is_the_profile_directory_and_this_program_file_name) {
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    char directory[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    ASSERT_TRUE(GetUserProfileDirectoryA(token, directory, &size));
    CloseHandle(token);
    EXPECT_EQ(get_dump_base_path(), std::string(directory) + "\\crash_unit_tests.exe");
}

}  // namespace
