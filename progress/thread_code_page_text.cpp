/*
 * Widens text in two conversion calls, one to measure and one to write, returning an empty string
 * when the measuring fails.
 */
#include "thread_code_page_text.h"

#include <windows.h>

std::wstring widened_with_thread_code_page(const std::string& text) {
    if (text.empty())
        return std::wstring();
    // The explicit size keeps a terminator out of the count.
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), size, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), size, &wide[0], length);
    return wide;
}
