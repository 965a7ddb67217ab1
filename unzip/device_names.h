#pragma once

#include <string_view>

// Whether the system takes a file name for a device rather than a file: CON,
// PRN, AUX, NUL, CONIN$, CONOUT$, COM0 to COM9, LPT0 to LPT9, and COM or LPT
// with a superscript 1, 2 or 3; in any case, alone or followed by blanks, an
// extension or a colon ("nul .txt", "COM1.zip" and "con:" are devices too).
bool is_device_name(std::wstring_view name);
