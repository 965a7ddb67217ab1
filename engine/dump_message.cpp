/*
 * Formats the crash message into the caller's array with snprintf, which always terminates it.
 */
#include "dump_message.h"

#include <cstdio>

void format_dump_message(const char* dump_path, char (&text)[dump_message_size]) {
    std::snprintf(text, dump_message_size, "Minidump information has been written to %s.\n", dump_path);
}
