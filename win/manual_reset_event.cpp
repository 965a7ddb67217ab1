#include "win/manual_reset_event.h"

manual_reset_event::manual_reset_event() : manual_reset_event(nullptr) {}

manual_reset_event::manual_reset_event(const wchar_t* name) : m_handle(CreateEventW(nullptr, TRUE, FALSE, name)) {}

bool manual_reset_event::signal() {
    return m_handle && SetEvent(m_handle.get());
}

bool manual_reset_event::wait(DWORD timeout_ms) {
    return m_handle && WaitForSingleObject(m_handle.get(), timeout_ms) == WAIT_OBJECT_0;
}
