#pragma once
// How the engine reads the members of received JSON, whatever JsonCpp's own
// conversions would do. A read that "fails" raises Json::LogicError.
#include <cstdint>
#include <string>

#include <json/value.h>

// Parses a NUL-terminated text with the default reader; the value holds what
// was read before the first fault, and the reader's verdict is ignored.
Json::Value& parse_json(const char* text, Json::Value& value);

// A member test: false on a value that is not an object; true for a null member.
bool json_has_member(const Json::Value& value, const char* key);
// Absent (null) on a value that is not an object, or without the member.
const Json::Value& json_member(const Json::Value& value, const char* key);
// Absent (null) on a value that is not an array, or past its end.
const Json::Value& json_element(const Json::Value& value, Json::ArrayIndex index);

// A string's text, anything else the empty text.
std::string read_plain_text(const Json::Value& value);
// A string's text, "true"/"false", empty for null; numbers, arrays and objects fail.
std::string read_text(const Json::Value& value);
// A 32-bit integer, a real truncated toward zero, 1/0 for booleans, 0 for null; the rest fails.
std::int32_t read_whole_number(const Json::Value& value);
// Never fails: non-empty strings, non-zero numbers and non-empty containers are true.
bool read_truth_value(const Json::Value& value);
