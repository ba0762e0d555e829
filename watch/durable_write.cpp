#include "watch/durable_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>

namespace {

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
        done += static_cast<size_t>(written);
    }
    return true;
}

// The file that a write replaces: a link is followed, so that the file it points at
// gets the new content and the link itself stays.
std::string ReplacedFile(const std::string& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string target(resolved);
    ::free(resolved);
    return target;
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// mkstemp creates the file 0600: give it the old file's mode and owner, or the mode a
// plain new file would get.
void TakeOverPermissions(int fd, const std::string& target) {
    struct stat info;
    if (::stat(target.c_str(), &info) == 0) {
        ::fchmod(fd, info.st_mode & 07777);
        if (::fchown(fd, info.st_uid, info.st_gid) != 0) {
            // Only root may give a file away; the content matters more than the owner.
        }
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// A rename is durable once the directory holding it is; failing that is no reason to
// report the file unsaved, since the rename itself took place.
void SyncDirectory(const std::string& directory) {
    const int fd =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool IsTemporaryFileName(std::string_view name) {
    if (name.size() != kTemporaryFilePrefix.size() + 6) return false;
    if (name.substr(0, kTemporaryFilePrefix.size()) != kTemporaryFilePrefix) return false;
    for (char c : name.substr(kTemporaryFilePrefix.size())) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

PendingWrites::~PendingWrites() {
    for (const Staged& staged : m_staged) ::unlink(staged.temporary.c_str());
}

bool PendingWrites::Stage(const std::string& path, const std::string& bytes, std::string& error) {
    if (path.find('\0') != std::string::npos) {
        error = "can't write a file whose name holds a zero byte";
        return false;
    }
    const std::string target = ReplacedFile(path);
    // A short temporary name, so that a target whose name is near the file system's
    // length limit can still be written.
    std::string temporary = DirectoryOf(target) + std::string(kTemporaryFilePrefix) + "XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = ErrnoText("can't create file", temporary);
        return false;
    }
    TakeOverPermissions(fd, target);
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = ErrnoText("can't write file", temporary);
    // The disk may start on the bytes now, while the rest is staged; Commit waits.
    if (ok) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText("can't close file", temporary);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    m_staged.push_back({temporary, target, path});
    return true;
}

std::vector<PendingWrites::Failure> PendingWrites::Commit() {
    std::vector<Failure> errors;
    std::set<std::string> directories;
    // Their writing has long begun: each wait is mostly for the journal, and one commit
    // of it often covers the files behind.
    for (const Staged& staged : m_staged) {
        if (!SyncFile(staged.temporary)) {
            errors.push_back({staged.path, ErrnoText("can't write file", staged.temporary)});
            ::unlink(staged.temporary.c_str());
            continue;
        }
        if (::rename(staged.temporary.c_str(), staged.target.c_str()) != 0) {
            errors.push_back({staged.path, ErrnoText("can't replace file", staged.path)});
            ::unlink(staged.temporary.c_str());
            continue;
        }
        directories.insert(DirectoryOf(staged.target));
    }
    m_staged.clear();
    for (const std::string& directory : directories) SyncDirectory(directory);
    return errors;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    PendingWrites write;
    if (!write.Stage(path, bytes, error)) return false;
    const std::vector<PendingWrites::Failure> errors = write.Commit();
    if (errors.empty()) return true;
    error = errors.front().message;
    return false;
}

int RemoveStaleTemporaryFiles(const std::string& directory, std::chrono::seconds age) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return 0;
    const time_t cutoff = ::time(nullptr) - static_cast<time_t>(age.count());
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryFileName(entry->d_name)) continue;
        struct stat info;
        // Only plain files: a link or folder of that name is not ours.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_mtime > cutoff) {
            continue;
        }
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}
