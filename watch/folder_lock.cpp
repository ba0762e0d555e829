#include "watch/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string LockPath(const std::string& folder) { return folder + "/" + kFolderLockFile; }

}  // namespace

FolderLock::FolderLock(const std::string& folder) {
    const std::string path = LockPath(folder);
    // Close-on-exec: a browser started from here would otherwise share the open file,
    // and with it the lock, and outlive the program.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_error = "can't open file '" + path + "': " + std::strerror(errno);
        return;
    }
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            m_outcome = Outcome::heldElsewhere;
        } else {
            m_error = "can't lock file '" + path + "': " + std::strerror(errno);
        }
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_outcome = Outcome::held;
}

// The file itself stays: removing it would let a program that opened it just before
// lock a file that no longer has a name, beside one that a third program creates.
FolderLock::~FolderLock() {
    if (m_fd >= 0) ::close(m_fd);
}

bool FolderInUse(const std::string& folder) {
    const int fd = ::open(LockPath(folder).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int result;
    do {
        result = ::flock(fd, LOCK_SH | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    const bool inUse = result != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return inUse;
}
