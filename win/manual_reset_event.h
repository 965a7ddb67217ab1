#pragma once
#include <windows.h>

#include "win/scoped_handle.h"

// A manual-reset event, unnamed or named; its handle is closed by close() or
// when it goes.
class manual_reset_event {
public:
    // A new unnamed event, unsignalled.
    manual_reset_event();
    // Created unsignalled, or, when an event of that name exists, that event
    // in whatever state it has.
    explicit manual_reset_event(const wchar_t* name);

    // Whether it has a handle: false when creation failed or after close().
    explicit operator bool() const { return m_handle.valid(); }
    HANDLE get() const { return m_handle.get(); }

    bool signal();
    // True once it is signalled; false after the time-out, a failure or close().
    bool wait(DWORD timeout_ms);
    void close() { m_handle.reset(); }

private:
    scoped_handle m_handle;
};
