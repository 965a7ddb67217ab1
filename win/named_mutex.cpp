#include "win/named_mutex.h"

named_mutex::named_mutex(const wchar_t* name)
    : m_handle(CreateMutexW(nullptr, TRUE, name)),
      m_creation_error(GetLastError()),
      m_ownerships(m_handle && !already_existed() ? 1 : 0) {}

named_mutex::~named_mutex() {
    // Closing alone would leave the mutex owned by this thread while any
    // other handle to it is open.
    for (; m_ownerships > 0; --m_ownerships)
        ReleaseMutex(m_handle.get());
}

bool named_mutex::wait_until_owned(DWORD timeout_ms) {
    if (!m_handle)
        return false;
    const DWORD waited = WaitForSingleObject(m_handle.get(), timeout_ms);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED)
        return false;
    ++m_ownerships;
    return true;
}

void named_mutex::keep_until_process_ends() {
    m_handle.release();
    m_ownerships = 0;
}
