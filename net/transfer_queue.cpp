/*
 * Hands out indices of a batch in the order they were added, while keeping at most m_perHost of
 * them running to any one host and port. The constructor gives each distinct HostOf key a number.
 * Add queues an index, Next returns one that may start now or none, and Finished gives back its
 * host's slot, so each index Next returns needs one Finished. An index whose host is full waits in
 * that host's held list, and once Finished puts the host on m_freed, Next serves held indices
 * before the queue.
 */
#include "net/transfer_queue.h"

#include <curl/curl.h>

#include <algorithm>
#include <unordered_map>

#include "net/ascii_case.h"
#include "net/easy_handle.h"

namespace {

// libcurl's own parts of the address, so that the host is what libcurl connects to.
std::optional<std::string> Part(CURLU* url, CURLUPart part, unsigned flags) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK) return std::nullopt;
    std::string value = text;
    curl_free(text);
    return value;
}

}  // namespace

std::string HostOf(const std::string& address) {
    InitialiseCurl();
    CURLU* url = curl_url();
    std::optional<std::string> host, port;
    if (url != nullptr &&
        curl_url_set(url, CURLUPART_URL, address.c_str(),
                     CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        host = Part(url, CURLUPART_HOST, 0);
        port = Part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    }
    curl_url_cleanup(url);
    if (!host || !port) return "?" + address;
    std::transform(host->begin(), host->end(), host->begin(), LowerAsciiLetter);
    return *host + ":" + *port;
}

TransferQueue::TransferQueue(const std::vector<std::string>& addresses, size_t perHost)
    : m_perHost(std::max<size_t>(perHost, 1)) {
    std::unordered_map<std::string, size_t> hostNumbers;
    m_hostOf.reserve(addresses.size());
    for (const std::string& address : addresses) {
        // An existing key keeps its number, and a new one takes the count before insertion, so
        // numbers run 0 to n-1 and index m_hosts directly.
        const auto [it, added] = hostNumbers.emplace(HostOf(address), hostNumbers.size());
        m_hostOf.push_back(it->second);
    }
    m_hosts.resize(hostNumbers.size());
}

void TransferQueue::Add(size_t index) { m_queued.push_back(index); }

std::optional<size_t> TransferQueue::Next() {
    // Those that waited for their host go first, once it has a connection free.
    while (!m_freed.empty()) {
        Host& host = m_hosts[m_freed.front()];
        // A host can sit on m_freed more than once, or be full again or have nothing held, so such
        // entries are dropped. One that serves an index stays at the front and may serve more on
        // later calls.
        if (host.running >= m_perHost || host.held.empty()) {
            m_freed.pop_front();
            continue;
        }
        const size_t index = host.held.front();
        host.held.pop_front();
        --m_held;
        ++host.running;
        return index;
    }
    while (!m_queued.empty()) {
        const size_t index = m_queued.front();
        m_queued.pop_front();
        Host& host = m_hosts[m_hostOf[index]];
        if (host.running >= m_perHost) {
            host.held.push_back(index);
            ++m_held;
            continue;
        }
        ++host.running;
        return index;
    }
    return std::nullopt;
}

void TransferQueue::Finished(size_t index) {
    const size_t number = m_hostOf[index];
    Host& host = m_hosts[number];
    if (host.running > 0) --host.running;
    // Queues the host even when it is already queued, since Next skips the repeats.
    if (!host.held.empty()) m_freed.push_back(number);
}

// Running transfers are not counted, so Empty can be true while some are still under way.
bool TransferQueue::Empty() const { return m_queued.empty() && m_held == 0; }
