// Server routes that misbehave the way real servers do: compressed answers nobody asked
// for, redirects to other protocols or in circles, and bodies without end.
#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>

#include "tests/support/test_server.h"

// The page every compressed route serves, once decoded.
inline const std::string kCompressedPage = "<p>Gepackt</p><p>Seite</p>";

// Adds, on the test's part of the server:
//   /gzip, /deflate       kCompressedPage with that Content-Encoding, whatever was asked
//   /to-ftp/PORT          a redirect to ftp://127.0.0.1:PORT/
//   /loop                 a redirect to itself
//   /hops/N               N redirects in a row, then "<p>arrived</p>"
//   /endless              a body that never ends, until the client hangs up
//   /huge                 a body that declares 128 MB and would send them
//   /throttled/BYTES      a page of BYTES bytes, sent over a line that all /throttled
//                         answers share, at 100 KB per second together
class HostileRoutes {
public:
    explicit HostileRoutes(TestServer& server);
    // What /endless has sent so far, over all its requests, and how often it was asked.
    size_t EndlessBytesSent() const { return *m_endlessSent; }
    int EndlessRequests() const { return *m_endlessRequests; }

private:
    std::shared_ptr<std::atomic<size_t>> m_endlessSent = std::make_shared<std::atomic<size_t>>(0);
    std::shared_ptr<std::atomic<int>> m_endlessRequests = std::make_shared<std::atomic<int>>(0);
};

std::string Gzip(const std::string& bytes);
std::string Deflate(const std::string& bytes);

// A TCP listener on 127.0.0.1 that accepts nothing by itself: a test asks afterwards
// whether anybody knocked.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    int port() const { return m_port; }
    bool SomebodyConnected() const;

private:
    int m_fd = -1;
    int m_port = 0;
};
