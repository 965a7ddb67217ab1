/*
 * Takes a URL's last segment as a file name, or returns nothing.
 */
#include "package_naming.h"

std::optional<std::string> package_file_name(const std::string& url) {
    const std::size_t slash = url.rfind('/');
    const std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    if (name.empty() || name == ".." || name.find_first_of("\\:") != std::string::npos)
        return std::nullopt;
    return name;
}
