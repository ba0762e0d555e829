#include "net/page_batch.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>

#include "net/easy_handle.h"
#include "net/request_address.h"
#include "net/transfer_queue.h"
#include "net/transfer_report.h"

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

// The host names a test maps to its own servers, for every transfer of a batch.
class ResolveList {
public:
    explicit ResolveList(const std::vector<std::string>& entries) {
        for (const std::string& entry : entries) {
            curl_slist* longer = curl_slist_append(m_list, entry.c_str());
            if (longer != nullptr) m_list = longer;
        }
    }
    ~ResolveList() { curl_slist_free_all(m_list); }
    ResolveList(const ResolveList&) = delete;
    ResolveList& operator=(const ResolveList&) = delete;

    curl_slist* get() const { return m_list; }

private:
    curl_slist* m_list = nullptr;
};

// What each address of a batch is asked for as, or why it cannot be, worked out once.
struct Requests {
    explicit Requests(const std::vector<std::string>& addresses) {
        forms.reserve(addresses.size());
        hosts.reserve(addresses.size());
        for (const std::string& address : addresses) {
            forms.push_back(RequestFormOf(address));
            // A converted host name counts as the same host as its ASCII form.
            const auto* form = std::get_if<std::string>(&forms.back());
            hosts.push_back(form != nullptr ? *form : address);
        }
    }
    std::vector<std::variant<std::string, DownloadFailure>> forms;
    std::vector<std::string> hosts;  // what the queue counts connections by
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
    Transfer(size_t index, const std::string& request, const PageValidators& known,
             const BatchSettings& settings, const ResolveList& resolve,
             const std::vector<std::string>& cookies, BodyBudget& budget)
        : m_handle(settings.timeoutSeconds), m_index(index), m_budget(budget) {
        m_addressTaken = m_handle.SetAddress(request);
        m_handle.SetBodyReceiver(&Transfer::Receive, this);
        m_handle.SetCookies(cookies);
        if (m_handle.get() == nullptr) return;
        if (!known.empty()) m_askedIfChanged = m_handle.AskIfChanged(known);
        if (resolve.get() != nullptr)
            curl_easy_setopt(m_handle.get(), CURLOPT_RESOLVE, resolve.get());
        if (!settings.certificateAuthorities.empty()) {
            curl_easy_setopt(m_handle.get(), CURLOPT_CAINFO,
                             settings.certificateAuthorities.c_str());
        }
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
    // little: while the caller handles a page that arrived, the others wait.)
    bool WorthAnotherTry(CURLcode result) const {
        if (result == CURLE_WRITE_ERROR) return m_crowdedOut;
        return result == CURLE_OPERATION_TIMEDOUT && m_receivedBody;
    }

    // What came of the transfer; the body moves into the result.
    FetchResult Finish(CURLcode result) {
        FetchResult outcome;
        if (!m_addressTaken) {
            outcome.failure = DownloadFailure{DownloadFailure::Reason::zeroByte, 0, {}};
            return outcome;
        }
        outcome.finalAddress = m_handle.FinalAddress();
        // Whatever a broken server sent along with it, "not modified" brings no page.
        if (m_handle.StoppedAtNotModifiedWithBody()) result = CURLE_OK;
        const TransferReport report =
            m_handle.get() != nullptr ? ReportOf(m_handle.get(), result) : TransferReport{result};
        if (result == CURLE_OK && report.status == 304 && m_askedIfChanged) {
            outcome.notModified = true;
        } else {
            outcome.failure = FailureOf(report);
        }
        std::string& body = m_handle.Body();
        m_budget.held -= body.size();
        if (!outcome.failure && !outcome.notModified) {
            outcome.page = std::move(body);
            outcome.contentType = m_handle.ContentType();
            outcome.validators = m_handle.ValidatorsOfAnswer();
        }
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
    bool m_askedIfChanged = false;
    bool m_crowdedOut = false;
    bool m_receivedBody = false;
};

// One batch from its start to its end, on the calling thread. Its rounds go: fill the
// free slots, let libcurl move the transfers on, harvest those that finished, wait for
// the next event; once nothing runs, the transfers worth another try make one round
// more, fewer at a time.
class PageBatch {
public:
    PageBatch(const std::vector<std::string>& addresses, const std::vector<PageValidators>& known,
              const BatchSettings& settings, const std::function<void()>& whileWaiting,
              const PageArrival& arrived)
        : m_addresses(addresses),
          m_known(known),
          m_settings(settings),
          m_whileWaiting(whileWaiting),
          m_arrived(arrived),
          m_told(addresses.size(), false),
          m_slots(std::max<size_t>(settings.maxTransfers, 1)),
          // Read once for the batch rather than once for every transfer.
          m_cookies(settings.cookieFile.empty() ? std::vector<std::string>()
                                                : CookiesOfFile(settings.cookieFile.c_str())),
          m_requests(addresses),
          m_resolve(settings.resolve),
          m_queue(m_requests.hosts, settings.maxPerHost) {
        m_budget.limit = settings.bodyBudget;
        m_budget.fairShare = settings.bodyBudget / m_slots;
        for (size_t i = 0; i < addresses.size(); ++i) m_queue.Add(i);
    }

    // Tells every address once, downloaded or not.
    void Run() {
        if (m_multi.get() != nullptr) DownloadAll();
        // Whatever still runs when libcurl gives up lets go of its memory first.
        m_running.clear();
        TellTheUntold();
    }

private:
    // Returns when every transfer has ended, or when libcurl cannot go on.
    void DownloadAll() {
        // The queue keeps to the limit per host for the addresses as listed; libcurl
        // keeps to it also where a redirect leads to another host.
        curl_multi_setopt(m_multi.get(), CURLMOPT_MAX_HOST_CONNECTIONS,
                          static_cast<long>(std::max<size_t>(m_settings.maxPerHost, 1)));
        m_lastWaitingCall = Clock::now();
        for (;;) {
            Fill();
            if (m_running.empty()) {
                if (!BeginRetryRound()) return;
                continue;
            }
            int stillRunning = 0;
            if (curl_multi_perform(m_multi.get(), &stillRunning) != CURLM_OK) return;
            const bool finishedAny = Harvest();
            if (!Wait(finishedAny)) return;
        }
    }

    // Transfers are added only as slots free up, and only while their host has a
    // connection free: libcurl starts a transfer's time-out when it is added, and a
    // queued one must get its full time.
    void Fill() {
        while (m_running.size() < m_slots) {
            const std::optional<size_t> next = m_queue.Next();
            if (!next) break;
            const size_t index = *next;
            const auto* request = std::get_if<std::string>(&m_requests.forms[index]);
            if (request == nullptr) {
                m_queue.Finished(index);
                Tell(index, FetchResult{{}, std::get<DownloadFailure>(m_requests.forms[index])});
                continue;
            }
            auto transfer = std::make_unique<Transfer>(index, *request, KnownOf(index), m_settings,
                                                       m_resolve, m_cookies, m_budget);
            if (transfer->Start(m_multi.get())) {
                m_running.emplace(transfer->handle(), std::move(transfer));
            } else {
                m_queue.Finished(index);
                Tell(index, transfer->Finish(CURLE_FAILED_INIT));
            }
        }
    }

    // Takes in the transfers libcurl has finished: each is told, or kept for the retry
    // round. Returns whether any finished.
    bool Harvest() {
        bool finishedAny = false;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi.get(), &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Copied before the transfer is destroyed, which invalidates the message.
            CURL* const handle = message->easy_handle;
            const CURLcode result = message->data.result;
            auto it = m_running.find(handle);
            if (it == m_running.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            m_running.erase(it);
            finishedAny = true;
            const size_t index = transfer->index();
            m_queue.Finished(index);
            if (!m_retrying && transfer->WorthAnotherTry(result)) {
                m_again.push_back(index);
                continue;
            }
            FetchResult outcome = transfer->Finish(result);
            transfer.reset();  // its handle and memory go before the page is looked at
            Tell(index, std::move(outcome));
        }
        return finishedAny;
    }

    // Waits for the transfers' sockets, at most kPollMilliseconds, unless a transfer has
    // just finished: free slots are refilled before waiting again. Calls whileWaiting
    // about every kWaitingInterval while transfers run. False when libcurl cannot wait.
    bool Wait(bool finishedAny) {
        if (!finishedAny &&
            curl_multi_poll(m_multi.get(), nullptr, 0, kPollMilliseconds, nullptr) != CURLM_OK) {
            return false;
        }
        if (m_whileWaiting && !m_running.empty() &&
            Clock::now() - m_lastWaitingCall >= kWaitingInterval) {
            m_whileWaiting();
            m_lastWaitingCall = Clock::now();
        }
        return true;
    }

    // Queues the transfers worth another try for one round more, fewer at a time.
    // False when there are none, or this was that round.
    bool BeginRetryRound() {
        if (m_retrying || m_again.empty()) return false;
        for (const size_t index : m_again) m_queue.Add(index);
        m_again.clear();
        m_retrying = true;
        m_slots = std::max<size_t>(m_settings.retryTransfers, 1);
        // Fewer transfers share the budget now.
        m_budget.fairShare = m_settings.bodyBudget / m_slots;
        return true;
    }

    const PageValidators& KnownOf(size_t index) const {
        static const PageValidators none;
        return index < m_known.size() ? m_known[index] : none;
    }

    void Tell(size_t index, FetchResult result) {
        m_told[index] = true;
        m_arrived(index, std::move(result));
    }

    // Whatever the multi interface could not finish still gets its answer.
    void TellTheUntold() {
        for (size_t i = 0; i < m_addresses.size(); ++i) {
            if (!m_told[i]) {
                Tell(i, FetchResult{{},
                                    DownloadFailure{
                                        DownloadFailure::Reason::other, CURLE_FAILED_INIT, {}}});
            }
        }
    }

    const std::vector<std::string>& m_addresses;
    const std::vector<PageValidators>& m_known;
    const BatchSettings& m_settings;
    const std::function<void()>& m_whileWaiting;
    const PageArrival& m_arrived;
    std::vector<bool> m_told;
    size_t m_slots;
    BodyBudget m_budget;
    const std::vector<std::string> m_cookies;
    const Requests m_requests;
    const ResolveList m_resolve;
    TransferQueue m_queue;
    std::vector<size_t> m_again;  // worth another try, after the others
    bool m_retrying = false;
    Clock::time_point m_lastWaitingCall;
    MultiHandle m_multi;
    // Declared after the multi handle and the budget, so that the transfers leave the
    // one and give back to the other before they go.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> m_running;
};

}  // namespace

void FetchPages(const std::vector<std::string>& addresses, const BatchSettings& settings,
                const std::function<void()>& whileWaiting, const PageArrival& arrived,
                const std::vector<PageValidators>& known) {
    if (addresses.empty()) return;
    PageBatch(addresses, known, settings, whileWaiting, arrived).Run();
}
