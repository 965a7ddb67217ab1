#include "engine/install/installer_naming.h"

#include <cstring>

bool installer_version_allowed(const std::string& version) {
    if (version.empty())
        return false;
    for (const char c : version) {
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("\\/:*?\"<>|", c))
            return false;
    }
    return true;
}

std::string installer_file_path(const std::string& download_folder, const std::string& version) {
    return download_folder + "\\setup-" + version + ".exe";
}

std::string installer_command_line(const std::string& installer_path) {
    return "\"" + installer_path + "\" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART";
}
