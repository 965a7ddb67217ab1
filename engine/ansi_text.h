#pragma once
#include <string>

#include <windows.h>

// Narrow text of the given code page to UTF-16; the empty text when it does not convert.
std::wstring widen_ansi(const std::string& text, UINT code_page);

// UTF-8 text to the thread's ANSI code page; characters it lacks become its default character.
std::string utf8_to_thread_ansi(const std::string& text);
