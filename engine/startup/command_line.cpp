#include "engine/startup/command_line.h"

#include <climits>
#include <cstdlib>

#include <windows.h>

std::int32_t parse_port(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

namespace {

bool starts_with(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string option_value(const std::string& argument) {
    const std::size_t colon = argument.find(':');
    return colon == std::string::npos ? std::string() : argument.substr(colon + 1);
}

}  // namespace

command_line_settings parse_command_line(const std::vector<std::string>& arguments) {
    command_line_settings settings;
    for (const std::string& argument : arguments) {
        if (starts_with(argument, "-tab"))
            settings.tab = option_value(argument);
        else if (starts_with(argument, "-port"))
            settings.port = parse_port(option_value(argument));
        else if (starts_with(argument, "-owner"))
            settings.owner = option_value(argument);
        else if (starts_with(argument, "-version"))
            settings.version = option_value(argument);
    }
    return settings;
}

std::vector<std::string> narrow_arguments(int argc, const wchar_t* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::wstring wide(argv[i]);
        std::vector<char> buffer(2 * (wide.size() + 1));
        const int written = WideCharToMultiByte(CP_THREAD_ACP, 0, wide.c_str(), -1, buffer.data(),
                                                static_cast<int>(buffer.size()), nullptr, nullptr);
        if (written > 0)
            arguments.emplace_back(buffer.data());
    }
    return arguments;
}
