#include "tests/support/file_held_elsewhere.h"

#include "atl/atl_conversion.h"

file_held_elsewhere::file_held_elsewhere(const std::string& path)
    : m_holder(program_folder() + L"\\hold_file.exe", L"\"" + widen_ansi(path, CP_ACP) + L"\"") {
    const DWORD start = GetTickCount();
    while (m_holder.started() && GetTickCount() - start < test_timeouts::soon_ms) {
        if (m_holder.console_output().find("held") != std::string::npos) {
            m_holding = true;
            return;
        }
        if (m_holder.wait_for_end(20))
            return;
    }
}
