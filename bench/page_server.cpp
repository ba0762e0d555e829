// A page server for timing passes, on 127.0.0.1 only, at ports the OS picks. Prints
// "port N" (the first port) and "ports N1 N2 ..." (all of them) once it listens, and
// stops on SIGINT or SIGTERM, or by itself after --lifetime seconds, so a forgotten
// one does not linger. Every port serves the same pages: a list spread over the ports
// is spread over as many hosts as a client counts them, as a real list is.
//
//   GET /page/DELAY_MS/BYTES/NAME  after DELAY_MS, an HTML page of BYTES bytes (at
//                                  most 16 MiB) whose items all name NAME; the same
//                                  bytes every time
//   GET /dead/NAME                 never answered: the connection is held until the
//                                  client gives up, --hold seconds pass or the
//                                  server stops
//   GET /endless/NAME              an HTML page that never ends: sent until the
//                                  client hangs up or the server stops
//   GET /validated/DELAY_MS/BYTES/NAME
//                                  the same page as /page, with an ETag and a
//                                  Last-Modified date; asked with either (If-None-Match
//                                  first, as servers decide) while it still names the
//                                  page, "304 Not Modified" without a body
//   GET /count                     how many /page and /validated requests came so far,
//                                  as a plain number: a pass that fetched a page twice
//                                  shows
//   GET /bytes                     "sent S received R": the bytes of every answer sent
//                                  and every request received so far, heads included,
//                                  but for those of /count and /bytes
//
// Usage: page_server [--lifetime SECONDS] [--hold SECONDS] [--ports COUNT]
//
// Plain sockets, a thread per connection and one request per connection: the server
// must never be what a timing measures. Every client gets the same bytes (no
// compression), and a burst of a thousand connections finds room in the listen queue.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListenBacklog = 1024;
constexpr size_t kLongestRequest = 16 * 1024;
constexpr long kLongestDelayMs = 60'000;
constexpr long kLargestPage = 16 * 1024 * 1024;
constexpr auto kRequestTimeout = std::chrono::seconds(10);
constexpr size_t kPieceBytes = 256 * 1024;

// Written to once when the server stops; every wait also watches its read end.
int g_stopPipe[2] = {-1, -1};
std::atomic<int> g_connections{0};
std::atomic<long> g_pageRequests{0};
std::atomic<long long> g_bytesSent{0};
std::atomic<long long> g_bytesReceived{0};
// Whether what this connection's thread sends counts in /bytes.
thread_local bool t_counted = false;

// Every /validated page was last modified at this time, and names itself by its size
// and name.
constexpr char kLastModified[] = "Mon, 15 Jan 2024 10:00:00 GMT";

// How long a wait until `end` may poll; -1 (no end) for a wait without one.
int PollTimeout(const std::optional<Clock::time_point>& end) {
    if (!end) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*end - Clock::now());
    return static_cast<int>(std::clamp<long>(left.count(), 0, 24L * 3600 * 1000));
}

// Waits until `fd` (none when negative) is readable, `end` passes or the server stops.
enum class Wait { readable, timedOut, stopping };
Wait WaitFor(int fd, const std::optional<Clock::time_point>& end) {
    for (;;) {
        pollfd fds[2] = {{g_stopPipe[0], POLLIN, 0}, {fd, POLLIN, 0}};
        const int ready = poll(fds, fd < 0 ? 1 : 2, PollTimeout(end));
        if (ready < 0 && errno == EINTR) continue;
        if (fds[0].revents != 0) return Wait::stopping;
        if (ready > 0) return Wait::readable;
        return Wait::timedOut;
    }
}

bool SendAll(int fd, std::string_view data) {
    for (size_t sent = 0; sent < data.size();) {
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
        if (t_counted) g_bytesSent += n;
    }
    return true;
}

// The head of an answer; `extra` holds further header lines, each ended by CR LF.
std::string Header(const char* status, size_t length, const std::string& extra = {}) {
    return std::string("HTTP/1.1 ") + status +
           "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           std::to_string(length) + "\r\n" + extra + "Connection: close\r\n\r\n";
}

void Respond(int fd, const char* status, const std::string& body) {
    SendAll(fd, Header(status, body.size()) + body);
}

// The items of a page follow each other without end; a page of N bytes is the first N
// bytes of that text.
void AppendItem(std::string& text, const std::string& name, long item) {
    char digits[24];
    text += "<p>Site ";
    text += name;
    text += ", item ";
    text.append(digits, std::to_chars(digits, digits + sizeof digits, item).ptr);
    text += ": ";
    text.append(digits, std::to_chars(digits, digits + sizeof digits, item * 7 % 1000).ptr);
    text += " EUR</p>\n";
}

// Sends the page of `bytes` bytes whose items name `name`, made piece by piece as it
// goes out: a 16 MB page starts arriving at once, and dozens of them being made at the
// same time neither hold the server's memory nor keep the client waiting for a first
// byte.
void SendPage(int fd, long bytes, const std::string& name, const std::string& extraHeaders = {}) {
    if (!SendAll(fd, Header("200 OK", static_cast<size_t>(bytes), extraHeaders))) return;
    std::string piece = "<html><head><title>Site " + name + "</title></head><body>\n";
    piece.reserve(kPieceBytes + 256);
    long item = 1;
    for (long left = bytes; left > 0;) {
        while (piece.size() < kPieceBytes) AppendItem(piece, name, item++);
        const size_t length = std::min(piece.size(), static_cast<size_t>(left));
        if (!SendAll(fd, std::string_view(piece).substr(0, length))) return;
        left -= static_cast<long>(length);
        piece.clear();
    }
}

// The value of the request header `name` (lower case, with its colon), or nothing.
std::optional<std::string> HeaderValue(const std::string& request, const std::string& name) {
    std::string lowered = request;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = lowered.find("\r\n" + name);
    if (at == std::string::npos) return std::nullopt;
    const size_t start = request.find_first_not_of(' ', at + 2 + name.size());
    const size_t end = request.find("\r\n", at + 2);
    if (start == std::string::npos || start > end) return std::string();
    return request.substr(start, end - start);
}

// The page of /page with validators, or "not modified" when the request names it still.
void SendValidatedPage(int fd, const std::string& request, long bytes, const std::string& name) {
    const std::string etag = "\"65a5031d-" + std::to_string(bytes) + "-" + name + "\"";
    const std::string validators = "ETag: " + etag + "\r\nLast-Modified: " + kLastModified + "\r\n";
    const std::optional<std::string> ifNoneMatch = HeaderValue(request, "if-none-match:");
    const bool unchanged = ifNoneMatch
                               ? *ifNoneMatch == etag
                               : HeaderValue(request, "if-modified-since:") == kLastModified;
    if (unchanged) {
        SendAll(fd, "HTTP/1.1 304 Not Modified\r\n" + validators + "Connection: close\r\n\r\n");
        return;
    }
    SendPage(fd, bytes, name, validators);
}

// Streams page text without end, in chunked encoding, until the client goes away.
void Endless(int fd, const std::string& name) {
    SendAll(fd,
            "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
            "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
    std::string text;
    for (long item = 1; text.size() < 256 * 1024; ++item) {
        text += "<p>Endless " + name + ", item " + std::to_string(item) + "</p>\n";
    }
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", text.size());
    const std::string chunk = size + text + "\r\n";
    for (;;) {
        pollfd fds[2] = {{g_stopPipe[0], POLLIN, 0}, {fd, POLLOUT, 0}};
        if (poll(fds, 2, 10'000) <= 0 || fds[0].revents != 0 || fds[1].revents != POLLOUT) return;
        if (!SendAll(fd, chunk)) return;
    }
}

// Holds a connection without answering until the client closes it or time is up.
void Hold(int fd, Clock::time_point end) {
    char buffer[4096];
    while (WaitFor(fd, end) == Wait::readable) {
        if (recv(fd, buffer, sizeof buffer, 0) <= 0) return;
    }
}

void Serve(int fd, long holdSeconds) {
    std::string request;
    const Clock::time_point requestEnd = Clock::now() + kRequestTimeout;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kLongestRequest) {
        if (WaitFor(fd, requestEnd) != Wait::readable) return;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    static const std::regex page(R"(^GET /(page|validated)/(\d+)/(\d+)/(\w+) HTTP/1\.[01]\r\n)");
    static const std::regex dead(R"(^GET /dead/\w+ HTTP/1\.[01]\r\n)");
    static const std::regex endless(R"(^GET /endless/(\w+) HTTP/1\.[01]\r\n)");
    static const std::regex count(R"(^GET /count HTTP/1\.[01]\r\n)");
    static const std::regex bytes(R"(^GET /bytes HTTP/1\.[01]\r\n)");
    const std::string firstLine = request.substr(0, request.find("\r\n") + 2);
    std::smatch match;
    if (std::regex_search(firstLine, count) || std::regex_search(firstLine, bytes)) {
        Respond(fd, "200 OK",
                std::regex_search(firstLine, count)
                    ? std::to_string(g_pageRequests.load()) + "\n"
                    : "sent " + std::to_string(g_bytesSent.load()) + " received " +
                          std::to_string(g_bytesReceived.load()) + "\n");
        return;
    }
    t_counted = true;
    g_bytesReceived += static_cast<long long>(request.size());
    if (std::regex_search(firstLine, match, page)) {
        ++g_pageRequests;
        const long delay = std::min(std::atol(match[2].str().c_str()), kLongestDelayMs);
        const long size = std::min(std::atol(match[3].str().c_str()), kLargestPage);
        const Clock::time_point due = Clock::now() + std::chrono::milliseconds(delay);
        if (delay > 0 && WaitFor(-1, due) == Wait::stopping) return;
        if (match[1] == "validated") {
            SendValidatedPage(fd, request, size, match[4]);
        } else {
            SendPage(fd, size, match[4]);
        }
    } else if (std::regex_search(firstLine, match, endless)) {
        Endless(fd, match[1]);
    } else if (std::regex_search(firstLine, match, dead)) {
        Hold(fd, Clock::now() + std::chrono::seconds(holdSeconds));
    } else {
        Respond(fd, "404 Not Found", "<html><body>no such page</body></html>");
    }
}

void Connection(int fd, long holdSeconds) {
    Serve(fd, holdSeconds);
    shutdown(fd, SHUT_WR);
    close(fd);
    --g_connections;
}

long Option(int argc, char** argv, const char* name, long fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return std::atol(argv[i + 1]);
    }
    return fallback;
}

int ListenOnLoopback() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, kListenBacklog) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int PortOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

}  // namespace

int main(int argc, char** argv) {
    const long lifetimeSeconds = Option(argc, argv, "--lifetime", 600);
    const long holdSeconds = Option(argc, argv, "--hold", 8);
    const long portCount = std::clamp(Option(argc, argv, "--ports", 1), 1L, 1000L);

    // The stop signals are taken only by the thread below, never by a connection.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    if (pipe(g_stopPipe) != 0) return 1;

    // The stop pipe first, then one listener per port.
    std::vector<pollfd> listeners = {{g_stopPipe[0], POLLIN, 0}};
    std::string ports;
    for (long i = 0; i < portCount; ++i) {
        const int listener = ListenOnLoopback();
        if (listener < 0) {
            std::perror("page_server: listen on 127.0.0.1");
            return 1;
        }
        listeners.push_back({listener, POLLIN, 0});
        ports += " " + std::to_string(PortOf(listener));
    }
    std::printf("port %d\nports%s\n", PortOf(listeners[1].fd), ports.c_str());
    std::fflush(stdout);

    std::thread stopper([&stopSignals, lifetimeSeconds] {
        timespec lifetime{};
        lifetime.tv_sec = lifetimeSeconds;
        sigtimedwait(&stopSignals, nullptr, &lifetime);
        const char stop = 's';
        if (write(g_stopPipe[1], &stop, 1) != 1) std::perror("page_server: stop");
    });

    for (;;) {
        const int ready = poll(listeners.data(), listeners.size(), -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || listeners[0].revents != 0) break;
        for (size_t i = 1; i < listeners.size(); ++i) {
            if (listeners[i].revents == 0) continue;
            const int fd = accept4(listeners[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // A client that stops reading must not keep a connection, and so the
            // server, alive for ever.
            const timeval sendTimeout{10, 0};
            setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
            ++g_connections;
            std::thread(Connection, fd, holdSeconds).detach();
        }
    }
    for (size_t i = 1; i < listeners.size(); ++i) close(listeners[i].fd);
    stopper.join();
    // Every connection watches the stop pipe, so they all end promptly.
    for (int tries = 0; tries < 5000 && g_connections > 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}
