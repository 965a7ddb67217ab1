#pragma once
// How the engine reads the members of received JSON, whatever JsonCpp's own
// conversions would do. A read that "fails" raises Json::LogicError.
#include <cstdint>
#include <string>

#include <json/value.h>

// One run of a JSON reader over a whole text, filling the value as it goes;
// tests put failing readers in its place.
using json_reader_run = void (*)(const std::string& text, Json::Value& value);
// JsonCpp's Json::Reader in its default mode; its verdict is dropped.
void run_default_reader(const std::string& text, Json::Value& value);

// Parses a NUL-terminated text with the default reader; the value holds what
// was read before the first fault, and the reader's verdict is ignored.
// Nesting past the reader's depth limit is such a fault. Every other failure
// propagates: JsonCpp's own out-of-memory as std::bad_alloc, the rest as raised.
Json::Value& parse_json(const char* text, Json::Value& value, json_reader_run read = run_default_reader);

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
