#pragma once
#include <string>

#include <windows.h>

// Narrow text of the given code page to UTF-16; the empty text when it does not convert.
std::wstring widen_ansi(const std::string& text, UINT code_page);
