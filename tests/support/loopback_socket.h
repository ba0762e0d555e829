// What the tests' own small servers share: a socket listening on 127.0.0.1 at a port the
// system picks, and the head of a request read from a connection.
#pragma once

#include <string>

struct LoopbackListener {
    int fd = -1;
    int port = 0;
};

// A listening socket with a queue of `queue` connections; throws when there is none.
LoopbackListener ListenOnLoopback(int queue);

// Whether `fd` becomes readable within `milliseconds`.
bool Readable(int fd, int milliseconds);

// A request's head, up to and with its empty line; what came when the client stopped
// sending or nothing more came within two seconds.
std::string ReadRequestHead(int fd);
