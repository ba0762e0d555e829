// The order in which the transfers of a batch start: the order they were queued in,
// but never more at once to one host than a browser would open, since a server may
// drop connection attempts beyond what it accepts and a transfer then times out
// without ever having been asked for.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// The host and port an address connects to, as browsers count connections: the scheme
// decides the default port ("http://a/" and "http://A:80/" are one host; "https://a/"
// another). An address libcurl cannot take apart is a host of its own.
std::string HostOf(const std::string& address);

class TransferQueue {
public:
    TransferQueue(const std::vector<std::string>& addresses, size_t perHost);

    // Queues the address at `index`, behind those queued before.
    void Add(size_t index);
    // The next queued address whose host has a connection free, now counted as
    // running; none when every queued address waits for its host.
    std::optional<size_t> Next();
    // The transfer of `index`, counted as running, has ended.
    void Finished(size_t index);
    bool Empty() const;

private:
    struct Host {
        size_t running = 0;
        std::deque<size_t> held;  // queued while the host had no connection free
    };
    size_t m_perHost;
    std::vector<size_t> m_hostOf;
    std::vector<Host> m_hosts;
    std::deque<size_t> m_queued;
    std::deque<size_t> m_freed;  // hosts that got a connection back while some waited
    size_t m_held = 0;
};
