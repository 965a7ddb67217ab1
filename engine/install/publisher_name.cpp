#include "engine/install/publisher_name.h"

#include <vector>

#include <windows.h>

bool is_expected_publisher(const std::wstring& signer_name, const std::string& expected_publisher) {
    if (expected_publisher.empty())
        return false;
    const int size = static_cast<int>(expected_publisher.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, expected_publisher.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    std::vector<wchar_t> expected(static_cast<std::size_t>(length));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, expected_publisher.data(), size, expected.data(), length);
    return signer_name == std::wstring(expected.begin(), expected.end());
}
