#include "engine/json/json_reading.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include <json/reader.h>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

const Json::Value& absent() {
    static const Json::Value null_value;
    return null_value;
}

[[noreturn]] void conversion_fails(const char* what) {
    throw Json::LogicError(what);
}

}  // namespace

void run_default_reader(const std::string& text, Json::Value& value) {
    Json::Reader reader;
    reader.parse(text, value);
}

Json::Value& parse_json(const char* text, Json::Value& value, json_reader_run read) {
    const std::string copy(text);
    try {
        read(copy, value);
    } catch (const Json::RuntimeError& failure) {
        // JsonCpp raises its depth limit and a string buffer it could not
        // allocate alike; only the message tells them apart. Its out-of-memory
        // is raised as the one every caller already takes for it.
        if (std::strstr(failure.what(), "Failed to allocate") != nullptr)
            throw std::bad_alloc();
        if (std::strcmp(failure.what(), "Exceeded stackLimit in readValue().") != 0)
            throw;
        // Nesting beyond the depth limit: keep what was read, as for any other fault.
    }
    return value;
}

bool json_has_member(const Json::Value& value, const char* key) {
    return value.isObject() && value.isMember(key);
}

const Json::Value& json_member(const Json::Value& value, const char* key) {
    if (!value.isObject())
        return absent();
    const Json::Value* member = value.find(key, key + std::char_traits<char>::length(key));
    return member ? *member : absent();
}

const Json::Value& json_element(const Json::Value& value, Json::ArrayIndex index) {
    if (!value.isArray() || index >= value.size())
        return absent();
    return value[index];
}

std::string read_plain_text(const Json::Value& value) {
    return value.isString() ? value.asString() : std::string();
}

std::string read_text(const Json::Value& value) {
    switch (value.type()) {
    case Json::nullValue:
        return std::string();
    case Json::stringValue:
        return value.asString();
    case Json::booleanValue:
        return value.asBool() ? "true" : "false";
    default:
        conversion_fails("Value is not convertible to a text.");
    }
}

std::int32_t read_whole_number(const Json::Value& value) {
    switch (value.type()) {
    case Json::nullValue:
        return 0;
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    case Json::intValue:
    case Json::uintValue:
        if (!value.isInt())
            conversion_fails("Integer out of the 32-bit signed range.");
        return value.asInt();
    case Json::realValue: {
        const double real = value.asDouble();
        if (!(real >= INT32_MIN && real <= INT32_MAX))
            conversion_fails("Real out of the 32-bit signed range.");
        return static_cast<std::int32_t>(std::trunc(real));
    }
    default:
        conversion_fails("Value is not convertible to a whole number.");
    }
}

bool read_truth_value(const Json::Value& value) {
    switch (value.type()) {
    case Json::nullValue:
        return false;
    case Json::stringValue:
        return !value.asString().empty();
    case Json::booleanValue:
        return value.asBool();
    case Json::intValue:
        return value.asLargestInt() != 0;
    case Json::uintValue:
        return value.asLargestUInt() != 0;
    case Json::realValue:
        return value.asDouble() != 0.0;
    default:
        return value.size() != 0;
    }
}
