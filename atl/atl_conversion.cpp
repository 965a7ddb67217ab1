#include "atl/atl_conversion.h"

#include <vector>

std::wstring widen_ansi(const std::string& text, UINT code_page) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
    if (length <= 0)
        return {};
    std::vector<wchar_t> wide(static_cast<std::size_t>(length));
    MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), length);
    return std::wstring(wide.begin(), wide.end());
}

namespace {

std::string narrow(const std::wstring& text, UINT code_page, DWORD flags, BOOL* lossy) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(code_page, flags, text.data(), size, nullptr, 0, nullptr, lossy);
    if (length <= 0 || (lossy && *lossy))
        return {};
    std::vector<char> narrowed(static_cast<std::size_t>(length));
    WideCharToMultiByte(code_page, flags, text.data(), size, narrowed.data(), length, nullptr, nullptr);
    return std::string(narrowed.begin(), narrowed.end());
}

}  // namespace

std::string narrow_wide(const std::wstring& text, UINT code_page) {
    return narrow(text, code_page, 0, nullptr);
}

std::string narrow_wide_exact(const std::wstring& text, UINT code_page) {
    BOOL lossy = FALSE;
    return narrow(text, code_page, WC_NO_BEST_FIT_CHARS, &lossy);
}

std::string utf8_to_thread_ansi(const std::string& text) {
    return narrow_wide(widen_ansi(text, CP_UTF8), CP_THREAD_ACP);
}
