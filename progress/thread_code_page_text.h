#pragma once
// Status texts are narrow strings in the ANSI code page; the window calls
// take them widened with the code page of the thread that makes the call.
#include <string>

std::wstring widened_with_thread_code_page(const std::string& text);
