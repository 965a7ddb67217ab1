#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>
#include <winternl.h>

#include "tests/support/test_files.h"
#include "tests/support/test_timeouts.h"
#include "tests/support/updater_process.h"
#include "tests/win/unique_object_name.h"
#include "win/current_directory_scope.h"
#include "win/manual_reset_event.h"
#include "win/started_process.h"

namespace {

std::wstring temp_folder(const wchar_t* name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + name + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// How many handles this process has open, from the system's handle list (the
// handle count of GetProcessHandleCount is always 0 under Wine).
size_t open_handle_count() {
    struct handle_entry {
        ULONG process_id;
        BYTE type;
        BYTE flags;
        USHORT value;
        void* object;
        ULONG access;
    };
    struct handle_list {
        ULONG count;
        handle_entry handles[1];
    };
    const auto system_handle_information = static_cast<SYSTEM_INFORMATION_CLASS>(16);
    std::vector<char> buffer(1 << 20);
    for (;;) {
        ULONG needed = 0;
        const NTSTATUS status = NtQuerySystemInformation(system_handle_information, buffer.data(),
                                                         static_cast<ULONG>(buffer.size()), &needed);
        if (status == 0)
            break;
        if (buffer.size() >= (64u << 20))
            return 0;
        buffer.resize(buffer.size() * 2);
    }
    const auto* list = reinterpret_cast<const handle_list*>(buffer.data());
    size_t count = 0;
    for (ULONG i = 0; i < list->count; ++i)
        count += list->handles[i].process_id == GetCurrentProcessId();
    return count;
}

std::string narrow(const std::wstring& ascii) {
    return std::string(ascii.begin(), ascii.end());
}

}  // namespace

TEST(started_process, the_program_runs_with_its_command_line_in_the_callers_current_directory) {
    // Blanks in the folder and the program's name: the quoted first token names it.
    const std::wstring folder = temp_folder(L"started process ");
    const std::wstring program = folder + L"\\probe program.exe";
    ASSERT_TRUE(CopyFileW((program_folder() + L"\\win_probe.exe").c_str(), program.c_str(), FALSE));
    DeleteFileW((folder + L"\\line.txt").c_str());
    const std::wstring event_name = unique_object_name(L"done");
    manual_reset_event done(event_name.c_str());
    const std::wstring command_line = L"\"" + program + L"\" " + event_name + L" line.txt";
    {
        const current_directory_scope in_folder(narrow(folder).c_str());
        ASSERT_TRUE(in_folder.entered());
        const started_process started(command_line);
        EXPECT_TRUE(started);
    }
    ASSERT_TRUE(done.wait(test_timeouts::program_end_ms));
    const std::string line = read_file(narrow(folder) + "\\line.txt");
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(line.data()), line.size() / sizeof(wchar_t)), command_line);
}

TEST(started_process, its_process_and_thread_handles_are_closed_when_it_goes) {
    const std::wstring event_name = unique_object_name(L"done");
    manual_reset_event done(event_name.c_str());
    const std::wstring folder = temp_folder(L"started_handles_");
    const current_directory_scope in_folder(narrow(folder).c_str());
    const size_t before = open_handle_count();
    ASSERT_GT(before, 0u);
    {
        const started_process started(L"\"" + program_folder() + L"\\win_probe.exe\" " + event_name + L" line.txt");
        ASSERT_TRUE(started);
    }
    EXPECT_EQ(open_handle_count(), before);
    EXPECT_TRUE(done.wait(test_timeouts::program_end_ms));
}

TEST(started_process, a_program_that_does_not_exist_is_not_started) {
    const started_process started(L"\"Z:\\no such folder\\no such program.exe\" /VERYSILENT");
    EXPECT_FALSE(started);
}
