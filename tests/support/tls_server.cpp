/*
 * Runs an httplib HTTPS server that uses the given certificate and key, bound to a free port on
 * 127.0.0.1. Its accept loop runs on a thread of its own, and the destructor stops the loop and
 * joins that thread.
 */
#include "tests/support/tls_server.h"

#include <chrono>
#include <stdexcept>

TlsServer::TlsServer(const ServerCertificate& certificate, const std::string& page)
    : m_server(certificate.certificate.c_str(), certificate.key.c_str()) {
    // is_valid is false when the certificate or key files could not be loaded.
    if (!m_server.is_valid())
        throw std::runtime_error("the TLS server cannot load its certificate");
    m_server.Get(".*", [page](const httplib::Request&, httplib::Response& response) {
        response.set_content(page, "text/html");
    });
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0) throw std::runtime_error("no local port for the TLS server");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // Stopped before its loop runs, the server would never notice (see LocalServer).
    for (int tries = 0; tries < 5000 && !m_server.is_running(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TlsServer::~TlsServer() {
    m_server.stop();
    if (m_thread.joinable()) m_thread.join();
}
