#include "engine/install/package_naming.h"

#include <windows.h>

#include "atl/atl_conversion.h"
#include "unzip/device_names.h"

bool is_usable_package_name(std::wstring_view name) {
    return !name.empty() && name != L".." &&
           name.find_first_of(std::wstring_view(L"\\:\0", 3)) == std::wstring_view::npos && !is_device_name(name);
}

std::optional<std::string> package_file_name(const std::string& url) {
    const std::size_t slash = url.rfind('/');
    const std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    if (!is_usable_package_name(widen_ansi(name, CP_THREAD_ACP)))
        return std::nullopt;
    return name;
}
