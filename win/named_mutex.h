#pragma once
#include <windows.h>

#include "win/scoped_handle.h"

// A named mutex, created, or opened when it exists, with ownership asked for.
// Used on one thread: when it goes it gives back every ownership that thread
// took through it, then closes its handle, unless it is kept until the
// process ends.
class named_mutex {
public:
    explicit named_mutex(const wchar_t* name);
    ~named_mutex();
    named_mutex(const named_mutex&) = delete;
    named_mutex& operator=(const named_mutex&) = delete;

    // Whether a handle was had: false when access was denied, or the name is
    // taken by an object of another kind.
    explicit operator bool() const { return m_handle.valid(); }
    // It existed before, so it was opened without ownership.
    bool already_existed() const { return m_creation_error == ERROR_ALREADY_EXISTS; }
    // It exists, and this process may not open it.
    bool access_denied() const { return m_creation_error == ERROR_ACCESS_DENIED; }

    // Waits until this thread owns it; a mutex whose owner ended without
    // letting it go counts as owned. False after the time-out or a failure.
    bool wait_until_owned(DWORD timeout_ms);

    // Leaves the handle open and every ownership taken, until the process ends.
    void keep_until_process_ends();

private:
    scoped_handle m_handle;
    DWORD m_creation_error;
    int m_ownerships;
};
