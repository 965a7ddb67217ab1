#pragma once
// The text of the crash message box.
#include <cstddef>

constexpr std::size_t dump_message_size = 512;

// "Minidump information has been written to <path>.\n", cut to
// dump_message_size - 1 characters. Allocates nothing: it runs inside the
// crash filter, where the heap may be broken.
void format_dump_message(const char* dump_path, char (&text)[dump_message_size]);
