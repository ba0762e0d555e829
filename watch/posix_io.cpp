/*
 * Shared POSIX helpers: ErrnoText formats a message from errno, and WriteAll repeats write until
 * every byte is out.
 */
#include "watch/posix_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string ErrnoText(const std::string& action, const std::string& path) {
    return action + " '" + path + "': " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A short write advances done, and the loop writes the rest; an EINTR retry resends the
        // same range.
        done += static_cast<size_t>(written);
    }
    return true;
}
