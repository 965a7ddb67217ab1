#pragma once
#include <optional>
#include <string>

// What a package-information document offers.
struct package_offer {
    std::string version;
    std::string download;
};

// Reads the document's body: an object with "version" and "download", each a
// string, null (the empty text) or a boolean ("true"/"false"); anything else offers nothing.
std::optional<package_offer> read_package_offer(const std::string& body);
