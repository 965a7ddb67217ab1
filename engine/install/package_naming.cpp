#include "package_naming.h"

#include <windows.h>

#include "atl_conversion.h"
#include "device_names.h"

std::optional<std::string> package_file_name(const std::string& url) {
    const std::size_t slash = url.rfind('/');
    const std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    if (name.empty() || name == ".." || name.find_first_of("\\:") != std::string::npos ||
        is_device_name(widen_ansi(name, CP_THREAD_ACP)))
        return std::nullopt;
    return name;
}
