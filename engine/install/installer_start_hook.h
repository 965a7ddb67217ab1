#pragma once
#include <functional>
#include <string>

// Called with the installer's path on the install's thread right before
// CreateProcessW starts it. Empty, and so never called, unless a test sets it
// to see what others can do to the verified installer at that moment.
extern std::function<void(const std::string& installer_path)> before_installer_start;
