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

// Hands pages to `compare` in the order they were handed in, on a thread of its own.
// The thread that hands them in compares pages as well whenever it would otherwise wait:
// in Hand while the pages waiting hold too much, and in Finish while any wait. Pages tend
// to arrive together, at the end of a batch. So `compare` may run on two threads at once,
// for different pages. It knows nothing of windows: what `compare` does must touch
// nothing the thread that hands the pages in touches before Finish, other than what it
// guards itself.
class CompareWorker {
public:
    using Compare = std::function<void(size_t site, std::string page)>;

    // Pages waiting hold at most `waitingLimit` bytes together (one page alone may hold
    // more): past it, Hand compares waiting pages until the new one fits, so a batch of
    // large pages that come in faster than they are compared is held in the transfers,
    // which the batch keeps within its budget.
    CompareWorker(Compare compare, size_t waitingLimit);
    // Pages not compared yet are dropped; one being compared is finished first.
    ~CompareWorker();
    CompareWorker(const CompareWorker&) = delete;
    CompareWorker& operator=(const CompareWorker&) = delete;

    void Hand(size_t site, std::string page);
    // Returns once every page handed in is compared, helping with those still waiting.
    // When `compare` threw, the pages not taken yet are dropped and the exception is
    // thrown here.
    void Finish();

private:
    void Work();
    // Takes the first page waiting and compares it, with `lock` let go meanwhile.
    void CompareNext(std::unique_lock<std::mutex>& lock);

    Compare m_compare;
    size_t m_waitingLimit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<size_t, std::string>> m_waiting;
    size_t m_waitingBytes = 0;
    int m_comparing = 0;
    bool m_stopping = false;
    std::exception_ptr m_failure;
    std::thread m_thread;  // last, so that it starts once everything above is set
};
