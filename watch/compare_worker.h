// Compares pages on a thread of its own while the downloads go on.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

// Hands pages to `compare`, one after the other in the order they were handed in, on a
// thread of its own. It knows nothing of windows: what `compare` does must touch
// nothing the thread that hands the pages in touches before Finish.
class CompareWorker {
public:
    using Compare = std::function<void(size_t site, std::string page)>;

    // Pages waiting hold at most `waitingLimit` bytes together (one page alone may hold
    // more): past it, Hand waits, so a batch of large pages that come in faster than they
    // are compared is held in the transfers, which the batch keeps within its budget.
    CompareWorker(Compare compare, size_t waitingLimit);
    // Pages not compared yet are dropped; one being compared is finished first.
    ~CompareWorker();
    CompareWorker(const CompareWorker&) = delete;
    CompareWorker& operator=(const CompareWorker&) = delete;

    void Hand(size_t site, std::string page);
    // Returns once every page handed in is compared. When `compare` threw, the pages
    // after that one are dropped and the exception is thrown here.
    void Finish();

private:
    void Work();

    Compare m_compare;
    size_t m_waitingLimit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<size_t, std::string>> m_waiting;
    size_t m_waitingBytes = 0;
    bool m_busy = false;
    bool m_stopping = false;
    std::exception_ptr m_failure;
    std::thread m_thread;  // last, so that it starts once everything above is set
};
