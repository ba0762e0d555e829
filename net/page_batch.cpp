#include "net/page_batch.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_map>

#include "net/transfer_options.h"

namespace {

using Clock = std::chrono::steady_clock;

// Short enough that windows repainted from whileWaiting never look frozen, long enough
// that a busy transfer does not make them repaint thousands of times.
constexpr std::chrono::milliseconds kWaitingInterval{50};
constexpr int kPollMilliseconds = 50;

// What the bodies of one batch may hold together. With every transfer within its page
// limit, endless answers from many sites at once would still add up to gigabytes.
constexpr size_t kBatchBodyBudget = size_t{5} * 256 * 1024 * 1024;  // 1.25 GiB

// Bytes held by the bodies of the running transfers. When they pass the budget, a
// transfer holding more than its fair share is stopped at its next write; one that
// holds less never is, so ordinary pages come down beside runaway ones.
struct BodyBudget {
    size_t held = 0;
    size_t fairShare = kBatchBodyBudget;
};

class MultiHandle {
public:
    MultiHandle() : m_handle(curl_multi_init()) {}
    ~MultiHandle() {
        if (m_handle != nullptr) curl_multi_cleanup(m_handle);
    }
    MultiHandle(const MultiHandle&) = delete;
    MultiHandle& operator=(const MultiHandle&) = delete;

    CURLM* get() const { return m_handle; }

private:
    CURLM* m_handle;
};

// One download inside the multi handle. It leaves the multi handle when destroyed, so
// a whileWaiting that throws still leaves nothing behind.
class Transfer {
public:
    Transfer(CURLM* multi, size_t index, const std::string& address, long timeoutSeconds,
             BodyBudget& budget)
        : m_multi(multi), m_index(index), m_handle(curl_easy_init()), m_budget(budget) {
        // libcurl takes the address as a C string: a zero byte would cut it short.
        if (m_handle == nullptr || address.find('\0') != std::string::npos) return;
        ApplyTransferOptions(m_handle, timeoutSeconds, m_errorBuffer, &m_body);
        curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &Transfer::Receive);
        curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(m_handle, CURLOPT_URL, address.c_str());
        m_added = curl_multi_add_handle(m_multi, m_handle) == CURLM_OK;
    }
    ~Transfer() {
        m_budget.held -= m_body.size();
        if (m_added) curl_multi_remove_handle(m_multi, m_handle);
        if (m_handle != nullptr) curl_easy_cleanup(m_handle);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // False when the transfer could not even be set up; it then counts as failed.
    bool Running() const { return m_added; }
    CURL* handle() const { return m_handle; }
    size_t index() const { return m_index; }
    std::string Page() const { return PageTextOf(m_body); }

private:
    static size_t Receive(char* data, size_t size, size_t count, void* self) {
        Transfer& transfer = *static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        BodyBudget& budget = transfer.m_budget;
        const size_t after = transfer.m_body.size() + bytes;
        if (budget.held + bytes > kBatchBodyBudget && after > budget.fairShare) return 0;
        // No exception may cross libcurl's C frames; refusing the bytes fails the transfer.
        try {
            if (!AppendWithinPageLimit(transfer.m_body, data, bytes)) return 0;
        } catch (...) {
            return 0;
        }
        budget.held += bytes;
        return bytes;
    }

    CURLM* m_multi;
    size_t m_index;
    CURL* m_handle;
    BodyBudget& m_budget;
    bool m_added = false;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
    std::string m_body;
};

}  // namespace

std::vector<std::optional<std::string>> FetchPages(const std::vector<std::string>& addresses,
                                                   long timeoutSeconds, size_t maxTransfers,
                                                   const std::function<void()>& whileWaiting) {
    std::vector<std::optional<std::string>> pages(addresses.size());
    if (addresses.empty()) return pages;
    // Safe to repeat, as for WebPage.
    curl_global_init(CURL_GLOBAL_ALL);
    MultiHandle multi;
    if (multi.get() == nullptr) return pages;
    maxTransfers = std::max<size_t>(maxTransfers, 1);
    BodyBudget budget;
    budget.fairShare = kBatchBodyBudget / maxTransfers;

    // Declared after the multi handle, so that the transfers leave it before it goes.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;
    size_t next = 0;
    Clock::time_point lastWaitingCall = Clock::now();
    for (;;) {
        // Transfers are added only as slots free up: libcurl starts a transfer's
        // timeout when it is added, and a queued one must get its full time.
        while (running.size() < maxTransfers && next < addresses.size()) {
            auto transfer = std::make_unique<Transfer>(multi.get(), next, addresses[next],
                                                       timeoutSeconds, budget);
            ++next;
            if (transfer->Running()) running.emplace(transfer->handle(), std::move(transfer));
        }
        if (running.empty()) break;

        int stillRunning = 0;
        if (curl_multi_perform(multi.get(), &stillRunning) != CURLM_OK) break;
        bool finishedAny = false;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Copied before the transfer is destroyed, which invalidates the message.
            CURL* const handle = message->easy_handle;
            const CURLcode result = message->data.result;
            auto it = running.find(handle);
            if (it == running.end()) continue;
            if (result == CURLE_OK) pages[it->second->index()] = it->second->Page();
            running.erase(it);
            finishedAny = true;
        }
        // Free slots are refilled before waiting again.
        if (!finishedAny &&
            curl_multi_poll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr) != CURLM_OK) {
            break;
        }
        if (whileWaiting && !running.empty() &&
            Clock::now() - lastWaitingCall >= kWaitingInterval) {
            whileWaiting();
            lastWaitingCall = Clock::now();
        }
    }
    return pages;
}
