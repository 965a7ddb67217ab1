#include "ansi_text.h"

#include <vector>

std::wstring widen_ansi(const std::string& text, UINT code_page) {
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::vector<wchar_t> wide(static_cast<std::size_t>(length));
    MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return std::wstring(wide.begin(), wide.end());
}
