/*
 * Raw-socket helpers for the tests' servers: a loopback listener, a readiness check with a
 * timeout, and a bounded read of a request head.
 */
#include "tests/support/loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

LoopbackListener ListenOnLoopback(int queue) {
    LoopbackListener listener;
    listener.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed port asks the system for a free one, and getsockname below reads back which port
    // it chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener.fd < 0 ||
        ::bind(listener.fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener.fd, queue) != 0 ||
        ::getsockname(listener.fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener.fd >= 0) ::close(listener.fd);
        throw std::runtime_error("no local listener");
    }
    listener.port = ntohs(address.sin_port);
    return listener;
}

bool Readable(int fd, int milliseconds) {
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, milliseconds) > 0;
}

std::string ReadRequestHead(int fd) {
    std::string request;
    char buffer[4096];
    // Stops at the empty line, at end of stream or error, after two silent seconds, or once 16384
    // bytes are held. The last read can carry the size up to 4095 bytes past that cap, and bytes
    // after the empty line stay in the result.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        if (!Readable(fd, 2000)) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
    }
    return request;
}
