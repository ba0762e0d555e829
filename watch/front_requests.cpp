#include "watch/front_requests.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr char kCameToFront = 'y';
constexpr char kCannot = 'n';

// False when the path does not fit a socket address.
bool SocketAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

std::string SocketPath(const std::string& folder) { return folder + "/" + kFrontRequestSocket; }

}  // namespace

FrontRequestListener::FrontRequestListener(const std::string& folder) : m_path(SocketPath(folder)) {
    sockaddr_un address;
    if (!SocketAddress(m_path, address)) return;
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return;
    // Only a socket is replaced; anything else of that name is left, and no request comes.
    struct stat info;
    if (::lstat(m_path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) ::unlink(m_path.c_str());
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_fd, 8) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FrontRequestListener::~FrontRequestListener() {
    if (m_fd < 0) return;
    ::close(m_fd);
    ::unlink(m_path.c_str());
}

int FrontRequestListener::AnswerRequests(const std::function<bool()>& bringToFront) {
    if (m_fd < 0) return 0;
    int answered = 0;
    for (;;) {
        const int connection = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return answered;
        }
        const char answer = bringToFront() ? kCameToFront : kCannot;
        // The asking start may have given up already: its end may be gone.
        (void)::send(connection, &answer, 1, MSG_NOSIGNAL);
        ::close(connection);
        ++answered;
    }
}

bool AskToComeToFront(const std::string& folder, std::chrono::milliseconds wait) {
    sockaddr_un address;
    if (!SocketAddress(SocketPath(folder), address)) return false;
    // Not blocking: a program that no longer takes requests has a full queue, and the
    // connection then fails at once instead of waiting for room.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    char answer = kCannot;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        pollfd readable{fd, POLLIN, 0};
        const auto end = std::chrono::steady_clock::now() + wait;
        for (;;) {
            // Rounded up: a poll cut short by rounding down would give up before the time.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            const int ready =
                ::poll(&readable, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
            if (ready < 0 && errno == EINTR) continue;
            if (ready > 0 && ::recv(fd, &answer, 1, 0) != 1) answer = kCannot;
            break;
        }
    }
    ::close(fd);
    return answer == kCameToFront;
}
