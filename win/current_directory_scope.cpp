#include "win/current_directory_scope.h"

#include <vector>

#include <windows.h>

namespace {

// The process's current directory, whatever its length; empty when it cannot be read.
std::string current_directory() {
    std::vector<char> buffer(MAX_PATH);
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length >= buffer.size()) {
        buffer.resize(length);
        length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    }
    return length > 0 && length < buffer.size() ? std::string(buffer.data(), length) : std::string();
}

}  // namespace

current_directory_scope::current_directory_scope(const char* directory)
    : m_previous(current_directory()), m_entered(SetCurrentDirectoryA(directory) != FALSE) {}

current_directory_scope::~current_directory_scope() {
    // A previous directory that could not be read is never restored.
    if (m_entered && !m_previous.empty())
        SetCurrentDirectoryA(m_previous.c_str());
}
