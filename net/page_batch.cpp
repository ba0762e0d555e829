#include "net/page_batch.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "net/easy_handle.h"
#include "net/transfer_queue.h"

namespace {

using Clock = std::chrono::steady_clock;

// Short enough that windows repainted from whileWaiting never look frozen, long enough
// that a busy transfer does not make them repaint thousands of times.
constexpr std::chrono::milliseconds kWaitingInterval{50};
constexpr int kPollMilliseconds = 50;

// Bytes held by the bodies of the running transfers, against BatchSettings::bodyBudget.
struct BodyBudget {
    size_t limit = 0;
    size_t fairShare = 0;
    size_t held = 0;
};

class MultiHandle {
public:
    MultiHandle() : m_handle((InitialiseCurl(), curl_multi_init())) {}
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
// a whileWaiting or an arrival that throws still leaves nothing behind.
class Transfer {
public:
    Transfer(size_t index, const std::string& address, long timeoutSeconds,
             const std::vector<std::string>& cookies, BodyBudget& budget)
        : m_handle(timeoutSeconds), m_index(index), m_budget(budget) {
        m_addressTaken = m_handle.SetAddress(address);
        m_handle.SetBodyReceiver(&Transfer::Receive, this);
        m_handle.SetCookies(cookies);
    }
    ~Transfer() {
        m_budget.held -= m_handle.Body().size();
        if (m_multi != nullptr) curl_multi_remove_handle(m_multi, m_handle.get());
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // False when the transfer cannot even start; Finish then tells why.
    bool Start(CURLM* multi) {
        if (!m_addressTaken || m_handle.get() == nullptr) return false;
        if (curl_multi_add_handle(multi, m_handle.get()) != CURLM_OK) return false;
        m_multi = multi;
        return true;
    }
    CURL* handle() const { return m_handle.get(); }
    size_t index() const { return m_index; }

    // Whether the transfer failed for a reason it may not have alone: it timed out with
    // its page coming in, or the batch made it stop. (How recently its data came says
    // little: while a page that arrived is compared, the others wait.)
    bool WorthAnotherTry(CURLcode result) const {
        if (result == CURLE_WRITE_ERROR) return m_crowdedOut;
        return result == CURLE_OPERATION_TIMEDOUT && m_receivedBody;
    }

    // What came of the transfer; the body moves into the result.
    FetchResult Finish(CURLcode result) {
        FetchResult outcome;
        if (!m_addressTaken) {
            outcome.failure = DownloadFailure{DownloadFailure::Reason::badAddress, 0, {}};
            return outcome;
        }
        outcome.failure =
            FailureOf(result, m_handle.Status(), m_handle.Redirects(), m_handle.ErrorText());
        std::string& body = m_handle.Body();
        m_budget.held -= body.size();
        if (!outcome.failure) outcome.page = PageTextOf(std::move(body));
        body.clear();
        return outcome;
    }

private:
    static size_t Receive(char* data, size_t size, size_t count, void* self) {
        Transfer& transfer = *static_cast<Transfer*>(self);
        std::string& body = transfer.m_handle.Body();
        const size_t bytes = size * count;
        BodyBudget& budget = transfer.m_budget;
        if (budget.held + bytes > budget.limit && body.size() + bytes > budget.fairShare) {
            transfer.m_crowdedOut = true;
            return 0;
        }
        if (body.empty()) transfer.ReserveDeclaredSize();
        const size_t taken = EasyHandle::AppendToBody(data, size, count, &body);
        budget.held += taken;
        transfer.m_receivedBody = true;
        return taken;
    }

    // Growing a large body by doubling would hold up to twice its size; a declared
    // size within the limit is taken at once.
    void ReserveDeclaredSize() {
        curl_off_t declared = -1;
        curl_easy_getinfo(m_handle.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
        if (declared > 0 && static_cast<size_t>(declared) <= kMaxPageBytes) {
            try {
                m_handle.Body().reserve(static_cast<size_t>(declared));
            } catch (...) {
                // Growing as the bytes come will do.
            }
        }
    }

    EasyHandle m_handle;
    size_t m_index;
    BodyBudget& m_budget;
    CURLM* m_multi = nullptr;
    bool m_addressTaken = false;
    bool m_crowdedOut = false;
    bool m_receivedBody = false;
};

}  // namespace

void FetchPages(const std::vector<std::string>& addresses, const BatchSettings& settings,
                const std::function<void()>& whileWaiting, const PageArrival& arrived) {
    if (addresses.empty()) return;
    std::vector<bool> told(addresses.size(), false);
    const auto tell = [&](size_t index, FetchResult result) {
        told[index] = true;
        arrived(index, std::move(result));
    };
    const size_t maxTransfers = std::max<size_t>(settings.maxTransfers, 1);
    BodyBudget budget;
    budget.limit = settings.bodyBudget;
    budget.fairShare = settings.bodyBudget / maxTransfers;

    // Read once for the batch rather than once for every transfer.
    const std::vector<std::string> cookies = CookiesOfFile(kCookieFile);
    TransferQueue queue(addresses, settings.maxPerHost);
    for (size_t i = 0; i < addresses.size(); ++i) queue.Add(i);

    MultiHandle multi;
    if (multi.get() != nullptr) {
        // The queue keeps to the limit per host for the addresses as listed; libcurl
        // keeps to it also where a redirect leads to another host.
        curl_multi_setopt(multi.get(), CURLMOPT_MAX_HOST_CONNECTIONS,
                          static_cast<long>(std::max<size_t>(settings.maxPerHost, 1)));
        std::vector<size_t> again;
        bool retrying = false;
        size_t slots = maxTransfers;
        // Declared after the multi handle, so that the transfers leave it before it goes.
        std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;
        Clock::time_point lastWaitingCall = Clock::now();
        for (;;) {
            // Transfers are added only as slots free up, and only while their host has a
            // connection free: libcurl starts a transfer's time-out when it is added,
            // and a queued one must get its full time.
            while (running.size() < slots) {
                const std::optional<size_t> next = queue.Next();
                if (!next) break;
                const size_t index = *next;
                auto transfer = std::make_unique<Transfer>(
                    index, addresses[index], settings.timeoutSeconds, cookies, budget);
                if (transfer->Start(multi.get())) {
                    running.emplace(transfer->handle(), std::move(transfer));
                } else {
                    queue.Finished(index);
                    tell(index, transfer->Finish(CURLE_FAILED_INIT));
                }
            }
            if (running.empty()) {
                if (retrying || again.empty()) break;
                for (const size_t index : again) queue.Add(index);
                again.clear();
                retrying = true;
                slots = std::max<size_t>(settings.retryTransfers, 1);
                // Fewer transfers share the budget now.
                budget.fairShare = settings.bodyBudget / slots;
                continue;
            }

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
                std::unique_ptr<Transfer> transfer = std::move(it->second);
                running.erase(it);
                finishedAny = true;
                const size_t index = transfer->index();
                queue.Finished(index);
                if (!retrying && transfer->WorthAnotherTry(result)) {
                    again.push_back(index);
                    continue;
                }
                FetchResult outcome = transfer->Finish(result);
                transfer.reset();  // its handle and memory go before the page is looked at
                tell(index, std::move(outcome));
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
    }
    // Whatever the multi interface could not finish still gets its answer.
    for (size_t i = 0; i < addresses.size(); ++i) {
        if (!told[i]) {
            tell(i, FetchResult{{},
                                DownloadFailure{DownloadFailure::Reason::other, 0,
                                                "the download could not be run"}});
        }
    }
}
