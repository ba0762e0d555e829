#include "tests/support/canned_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

bool Readable(int fd, int milliseconds) {
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, milliseconds) > 0;
}

}  // namespace

CannedProxy::CannedProxy(int status) : m_status(status) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_fd, 16) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_fd >= 0) ::close(m_fd);
        throw std::runtime_error("no local listener for the proxy");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { AcceptLoop(); });
}

CannedProxy::~CannedProxy() {
    m_stopping = true;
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
        if (!Readable(m_fd, 50)) continue;
        const int connection = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Answer(connection);
        ::close(connection);
    }
}

void CannedProxy::Answer(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        if (!Readable(fd, 2000)) return;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requestLines.push_back(request.substr(0, request.find("\r\n")));
    }
    const std::string answer = "HTTP/1.1 " + std::to_string(m_status) +
                               " Canned\r\nProxy-Authenticate: Basic realm=\"proxy\"\r\n"
                               "Content-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
}
