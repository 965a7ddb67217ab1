#include "tests/support/file_held_elsewhere.h"

namespace {

std::wstring widened(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                           static_cast<int>(wide.size()));
    wide.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return wide;
}

}  // namespace

file_held_elsewhere::file_held_elsewhere(const std::string& path)
    : m_holder(program_folder() + L"\\hold_file.exe", L"\"" + widened(path) + L"\"") {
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
