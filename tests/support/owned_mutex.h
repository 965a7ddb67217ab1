#pragma once
// A named mutex owned by a thread of its own until release(), as the running
// print service owns "SINGLE_INSTANCE".
#include <future>
#include <thread>

class owned_mutex {
public:
    explicit owned_mutex(const wchar_t* name);
    ~owned_mutex();  // releases it when that has not been done
    owned_mutex(const owned_mutex&) = delete;
    owned_mutex& operator=(const owned_mutex&) = delete;

    // Releases the mutex and closes the owner's handle; later calls do nothing.
    void release();

private:
    std::promise<void> m_released;
    std::thread m_owner;
};
