#pragma once
#include <string>

// An offered version may become part of the installer's file name and command
// line only when it is not empty and holds none of \ / : * ? " < > | and no
// byte below 0x20.
bool installer_version_allowed(const std::string& version);

// <folder>\setup-<version>.exe
std::string installer_file_path(const std::string& download_folder, const std::string& version);

// "<path>" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART
std::string installer_command_line(const std::string& installer_path);
