#include "tests/support/slow_accept_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

constexpr int kListenQueue = 5;

// Waits at most `milliseconds` for `fd` to be readable.
bool Readable(int fd, int milliseconds) {
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, milliseconds) > 0;
}

}  // namespace

SlowAcceptServer::SlowAcceptServer(std::chrono::milliseconds pause) : m_pause(pause) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_fd, kListenQueue) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_fd >= 0) ::close(m_fd);
        throw std::runtime_error("no local listener");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { AcceptLoop(); });
}

SlowAcceptServer::~SlowAcceptServer() {
    m_stopping = true;
    m_thread.join();
    ::close(m_fd);
}

std::string SlowAcceptServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void SlowAcceptServer::AcceptLoop() {
    while (!m_stopping) {
        if (!Readable(m_fd, 50)) continue;
        std::this_thread::sleep_for(m_pause);
        const int connection = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Answer(connection);
        ::close(connection);
    }
}

void SlowAcceptServer::Answer(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        if (!Readable(fd, 2000)) return;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1": the path stands between the first two blanks.
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    const std::string body = "<p>page " + path + "</p>";
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    if (::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(answer.size())) {
        ++m_answered;
    }
}
