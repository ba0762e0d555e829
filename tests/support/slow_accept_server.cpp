/*
 * A loopback HTTP server that waits a set pause between seeing a pending connection and accepting
 * it. It then answers one request per connection with a page naming the path, counting each
 * complete answer, on a thread that runs until the destructor sets m_stopping.
 */
#include "tests/support/slow_accept_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/loopback_socket.h"

namespace {

constexpr int kListenQueue = 5;

}  // namespace

SlowAcceptServer::SlowAcceptServer(std::chrono::milliseconds pause) : m_pause(pause) {
    const LoopbackListener listener = ListenOnLoopback(kListenQueue);
    m_fd = listener.fd;
    m_port = listener.port;
    m_thread = std::thread([this] { AcceptLoop(); });
}

SlowAcceptServer::~SlowAcceptServer() {
    m_stopping = true;
    // The loop checks m_stopping only after a 50 ms wait, or after a pause and an answer, so this
    // join can take that long. The socket is closed only after the thread has finished with it.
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
    const std::string request = ReadRequestHead(fd);
    // An incomplete head gets no answer, and the connection is simply closed.
    if (request.find("\r\n\r\n") == std::string::npos) return;
    // "GET /path HTTP/1.1": the path stands between the first two blanks.
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    // For "GET /a HTTP/1.1" the body is "<p>page /a</p>", which is 14 bytes.
    const std::string body = "<p>page " + path + "</p>";
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    // MSG_NOSIGNAL turns a closed peer into a failed send instead of SIGPIPE, and only complete
    // sends are counted.
    if (::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(answer.size())) {
        ++m_answered;
    }
}
