#pragma once
// Runs an update_service's check loop on a thread of its own, as the
// updater's main thread does. Every way out of its owner, a failed assertion
// included, asks the loop to stop and joins it, so no loop outlives its test.
// For the test programs that link the engine.
#include <windows.h>

#include <chrono>
#include <future>

#include "engine/update/update_service.h"

class running_update_loop {
public:
    explicit running_update_loop(update_service& service) : m_service(service) {
        std::promise<DWORD> id;
        std::future<DWORD> started = id.get_future();
        m_done = std::async(std::launch::async, [this, &id] {
            id.set_value(GetCurrentThreadId());
            m_service.run();
        });
        m_thread = started.get();
    }
    ~running_update_loop() { stop(); }
    running_update_loop(const running_update_loop&) = delete;
    running_update_loop& operator=(const running_update_loop&) = delete;

    // The loop's thread, for messages posted to it.
    DWORD thread_id() const { return m_thread; }
    // Whether the loop has returned within the time.
    bool ended_within(std::chrono::milliseconds limit) { return m_done.wait_for(limit) == std::future_status::ready; }
    // Asks the loop to stop and waits until it has returned, which is once a
    // running check, with any install it started, has returned.
    void stop() {
        m_service.request_stop();
        if (m_done.valid())
            m_done.wait();
    }

private:
    update_service& m_service;
    DWORD m_thread = 0;
    std::future<void> m_done;
};
