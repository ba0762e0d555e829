#include "watch/compare_worker.h"

CompareWorker::CompareWorker(Compare compare, size_t waitingLimit)
    : m_compare(std::move(compare)), m_waitingLimit(waitingLimit), m_thread([this] { Work(); }) {}

CompareWorker::~CompareWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CompareWorker::Hand(size_t site, std::string page) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Rather than wait for the worker to make room, the thread that hands pages in
    // compares the one waiting longest itself: it could do nothing else meanwhile.
    while (!m_failure && !m_waiting.empty() && m_waitingBytes + page.size() > m_waitingLimit) {
        CompareNext(lock);
    }
    if (m_failure) return;
    m_waitingBytes += page.size();
    m_waiting.emplace_back(site, std::move(page));
    lock.unlock();
    m_changed.notify_all();
}

void CompareWorker::Finish() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_failure && !m_waiting.empty()) CompareNext(lock);
    // A failure clears the queue; what the worker is comparing still ends before this does.
    m_changed.wait(lock, [&] { return m_waiting.empty() && m_comparing == 0; });
    if (m_failure) std::rethrow_exception(m_failure);
}

void CompareWorker::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopping || !m_waiting.empty(); });
        if (m_stopping) return;
        CompareNext(lock);
    }
}

void CompareWorker::CompareNext(std::unique_lock<std::mutex>& lock) {
    auto [site, page] = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_waitingBytes -= page.size();
    ++m_comparing;
    lock.unlock();
    m_changed.notify_all();
    std::exception_ptr failure;
    try {
        m_compare(site, std::move(page));
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    --m_comparing;
    if (failure && !m_failure) {
        m_failure = failure;
        m_waiting.clear();
        m_waitingBytes = 0;
    }
    m_changed.notify_all();
}
