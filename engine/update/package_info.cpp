#include "engine/update/package_info.h"

#include <json/value.h>

#include "engine/json/json_reading.h"

namespace {

// JsonCpp's asString rules, without its digits for numbers.
std::optional<std::string> offer_text(const Json::Value& value) {
    switch (value.type()) {
    case Json::nullValue:
    case Json::stringValue:
    case Json::booleanValue:
        return read_text(value);
    default:
        return std::nullopt;
    }
}

}  // namespace

std::optional<package_offer> read_package_offer(const std::string& body) {
    if (body.empty())
        return std::nullopt;
    Json::Value document;
    parse_json(body.c_str(), document);
    if (!json_has_member(document, "version") || !json_has_member(document, "download"))
        return std::nullopt;
    const std::optional<std::string> version = offer_text(json_member(document, "version"));
    const std::optional<std::string> download = offer_text(json_member(document, "download"));
    if (!version || !download)
        return std::nullopt;
    return package_offer{*version, *download};
}
