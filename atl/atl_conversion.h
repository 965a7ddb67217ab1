#pragma once
// Text conversions between code pages, in place of ATL's conversion classes.
// Narrow texts are the ANSI code page's unless said otherwise.
#include <string>

#include <windows.h>

// Narrow text of the given code page to UTF-16; the empty text when it does not convert.
std::wstring widen_ansi(const std::string& text, UINT code_page);

// UTF-16 to the code page; characters it lacks become its default character.
std::string narrow_wide(const std::wstring& text, UINT code_page);

// UTF-16 to the code page; the empty text when a character has no exact form there.
std::string narrow_wide_exact(const std::wstring& text, UINT code_page);

// UTF-8 text to the thread's ANSI code page; characters it lacks become its default character.
std::string utf8_to_thread_ansi(const std::string& text);
