/*
 * Assembles a JSON object from two strings, escaping both before they are inserted.
 */
#include "start_text.h"

#include "json_escape.h"

std::string build_start_text(const std::string& version, const std::string& owner) {
    return "{\"version\":\"" + escape_json_bytes(version) + "\",\"owner\":\"" +
           escape_json_bytes(owner) + "\"}";
}
