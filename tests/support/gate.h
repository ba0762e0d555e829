// Lets a server handler wait, for a bounded time, until the test or another handler
// lets it go. A wait never decides a test by its length: a handler that was not let
// go answers differently, and the test checks the answer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

class Gate {
public:
    void Open() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    // Whether the gate was opened within `limit`.
    bool WaitOpen(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, limit, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};
