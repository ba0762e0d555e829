// An HTTPS server on 127.0.0.1 that shows one certificate and answers every GET with the
// same page, for tests of what a download makes of the server's certificate.
#pragma once

#include <httplib.h>

#include <string>
#include <thread>

#include "tests/support/test_certificates.h"

class TlsServer {
public:
    TlsServer(const ServerCertificate& certificate,
              const std::string& page);  // answering on return
    ~TlsServer();
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    int port() const { return m_port; }

private:
    httplib::SSLServer m_server;
    std::thread m_thread;
    int m_port = 0;
};
