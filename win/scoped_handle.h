#pragma once
#include <utility>

#include <windows.h>

// Owns one Win32 handle and closes it on every way out. Kernel objects use
// null as "no handle"; CreateFile uses INVALID_HANDLE_VALUE, hence two kinds.
template <typename Traits>
class basic_scoped_handle {
public:
    basic_scoped_handle() = default;
    explicit basic_scoped_handle(HANDLE handle) : m_handle(handle) {}
    ~basic_scoped_handle() { reset(); }
    basic_scoped_handle(basic_scoped_handle&& other) noexcept : m_handle(other.release()) {}
    basic_scoped_handle& operator=(basic_scoped_handle&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    basic_scoped_handle(const basic_scoped_handle&) = delete;
    basic_scoped_handle& operator=(const basic_scoped_handle&) = delete;

    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != Traits::invalid(); }
    explicit operator bool() const { return valid(); }

    void reset(HANDLE handle = Traits::invalid()) {
        if (valid())
            CloseHandle(m_handle);
        m_handle = handle;
    }
    HANDLE release() { return std::exchange(m_handle, Traits::invalid()); }

private:
    HANDLE m_handle = Traits::invalid();
};

struct kernel_handle_traits {
    static HANDLE invalid() { return nullptr; }
};
struct file_handle_traits {
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
};

// Events, mutexes, processes, threads and tokens.
using scoped_handle = basic_scoped_handle<kernel_handle_traits>;
// Files opened with CreateFile.
using scoped_file_handle = basic_scoped_handle<file_handle_traits>;
