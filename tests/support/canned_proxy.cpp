/*
 * Runs a one-thread loopback listener that reads each request head, records its first line under a
 * mutex and answers with the fixed status and a Basic proxy challenge, closing the connection
 * after that one answer. The constructor starts the accept thread only once the socket is
 * listening; the destructor raises the stop flag, joins the thread, then closes the socket.
 */
#include "tests/support/canned_proxy.h"

#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/loopback_socket.h"

CannedProxy::CannedProxy(int status) : m_status(status) {
    const LoopbackListener listener = ListenOnLoopback(16);
    m_fd = listener.fd;
    m_port = listener.port;
    m_thread = std::thread([this] { AcceptLoop(); });
}

CannedProxy::~CannedProxy() {
    m_stopping = true;
    // Join before closing, since the loop keeps polling m_fd until it next sees the stop flag.
    m_thread.join();
    ::close(m_fd);
}

std::string CannedProxy::Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

std::vector<std::string> CannedProxy::RequestLines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requestLines;
}

void CannedProxy::AcceptLoop() {
    while (!m_stopping) {
        // The bounded wait keeps the loop rechecking m_stopping, where a blocking accept could
        // hold the destructor's join forever.
        if (!Readable(m_fd, 50)) continue;
        const int connection = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Answer(connection);
        ::close(connection);
    }
}

void CannedProxy::Answer(int fd) {
    const std::string request = ReadRequestHead(fd);
    // A head without its blank line, cut short or closed early, is neither recorded nor answered.
    if (request.find("\r\n\r\n") == std::string::npos) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requestLines.push_back(request.substr(0, request.find("\r\n")));
    }
    const std::string answer = "HTTP/1.1 " + std::to_string(m_status) +
                               " Canned\r\nProxy-Authenticate: Basic realm=\"proxy\"\r\n"
                               "Content-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
}
