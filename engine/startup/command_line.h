#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The four settings of the command line, narrow strings in the ANSI code page.
struct command_line_settings {
    std::string tab;
    std::int32_t port = 0;
    std::string owner = "none";
    std::string version;
};

// strtol with base 10, clamped to the 32-bit signed range.
std::int32_t parse_port(const std::string& text);

// Applies already converted arguments in order; the last occurrence wins.
command_line_settings parse_command_line(const std::vector<std::string>& arguments);

// argv[1] onwards converted with CP_THREAD_ACP; arguments that do not convert are skipped.
std::vector<std::string> narrow_arguments(int argc, const wchar_t* const* argv);
