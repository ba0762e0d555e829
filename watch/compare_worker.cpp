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
    m_changed.wait(lock, [&] {
        return m_failure || m_waiting.empty() || m_waitingBytes + page.size() <= m_waitingLimit;
    });
    if (m_failure) return;
    m_waitingBytes += page.size();
    m_waiting.emplace_back(site, std::move(page));
    lock.unlock();
    m_changed.notify_all();
}

void CompareWorker::Finish() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_failure || (m_waiting.empty() && !m_busy); });
    if (m_failure) std::rethrow_exception(m_failure);
}

void CompareWorker::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopping || !m_waiting.empty(); });
        if (m_stopping) return;
        auto [site, page] = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_waitingBytes -= page.size();
        m_busy = true;
        lock.unlock();
        m_changed.notify_all();
        std::exception_ptr failure;
        try {
            m_compare(site, std::move(page));
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        m_busy = false;
        if (failure) {
            m_failure = failure;
            m_waiting.clear();
            m_waitingBytes = 0;
        }
        m_changed.notify_all();
    }
}
