#include "tests/support/owned_mutex.h"

#include <windows.h>

#include "win/scoped_handle.h"

owned_mutex::owned_mutex(const wchar_t* name) {
    std::promise<void> owned;
    m_owner = std::thread([this, name, &owned] {
        const scoped_handle mutex(CreateMutexW(nullptr, TRUE, name));
        owned.set_value();
        m_released.get_future().wait();
        ReleaseMutex(mutex.get());
    });
    owned.get_future().wait();
}

owned_mutex::~owned_mutex() {
    release();
}

void owned_mutex::release() {
    if (!m_owner.joinable())
        return;
    m_released.set_value();
    m_owner.join();
}
