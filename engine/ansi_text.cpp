/*
 * Converts narrow text by way of UTF-16. Each conversion calls the Windows function twice, first
 * without a buffer to learn the length and then to fill one of exactly that size.
 */
#include "ansi_text.h"

#include <vector>

std::wstring widen_ansi(const std::string& text, UINT code_page) {
    if (text.empty())
        return {};
    // The explicit length keeps embedded nulls and adds no terminator, so the result needs no
    // trimming. A zero length would count as an error, hence the early return for empty text.
    const int length = MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::vector<wchar_t> wide(static_cast<std::size_t>(length));
    MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return std::wstring(wide.begin(), wide.end());
}

std::string utf8_to_thread_ansi(const std::string& text) {
    const std::wstring wide = widen_ansi(text, CP_UTF8);
    if (wide.empty())
        return {};
    const int size = WideCharToMultiByte(CP_THREAD_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_THREAD_ACP, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), size, nullptr,
                        nullptr);
    return narrow;
}
