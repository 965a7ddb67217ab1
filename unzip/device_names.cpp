#include "unzip/device_names.h"

#include <algorithm>
#include <array>

namespace {

bool same_ignoring_ascii_case(std::wstring_view a, std::wstring_view b) {
    const auto upper = [](wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](wchar_t x, wchar_t y) { return upper(x) == upper(y); });
}

bool is_port_number(wchar_t c) {
    return (c >= L'0' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3';
}

}  // namespace

bool is_device_name(std::wstring_view name) {
    std::wstring_view base = name.substr(0, name.find_first_of(L".:"));
    while (!base.empty() && base.back() == L' ')
        base.remove_suffix(1);

    static constexpr std::array<std::wstring_view, 6> devices{L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    if (std::any_of(devices.begin(), devices.end(),
                    [&](std::wstring_view device) { return same_ignoring_ascii_case(base, device); }))
        return true;
    return base.size() == 4 &&
           (same_ignoring_ascii_case(base.substr(0, 3), L"COM") ||
            same_ignoring_ascii_case(base.substr(0, 3), L"LPT")) &&
           is_port_number(base[3]);
}
