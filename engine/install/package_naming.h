#pragma once
#include <optional>
#include <string>

// The setup package's file name: the text after the URL's last "/", query and
// fragment included. None when it is empty, "..", holds a backslash or a
// colon, or names a device, so that the name never leaves the download folder.
std::optional<std::string> package_file_name(const std::string& url);
