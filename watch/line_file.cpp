#include "watch/line_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r') continue;
        lines.emplace_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

static std::string ErrnoText(const std::string& action, const std::string& path) {
    return action + " '" + path + "': " + std::strerror(errno);
}

LineFileContent ReadLineFile(const std::string& path) {
    LineFileContent content;
    if (path.find('\0') != std::string::npos) return content;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        content.status = errno == ENOENT ? LineFileStatus::missing : LineFileStatus::unreadable;
        if (content.status == LineFileStatus::unreadable) {
            content.error = ErrnoText("can't open file", path);
        }
        return content;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            content.status = LineFileStatus::unreadable;
            content.error = ErrnoText("can't read file", path);
            ::close(fd);
            return content;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    content.status = LineFileStatus::ok;
    content.lines = SplitLines(bytes);
    return content;
}

static bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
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
static std::string ReplacedFile(const std::string& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string target(resolved);
    ::free(resolved);
    return target;
}

// mkstemp creates the file 0600: give it the old file's mode and owner, or the mode
// a plain new file would get.
static void TakeOverPermissions(int fd, const std::string& target) {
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

bool WriteLineFileAtomically(const std::string& path, const std::vector<std::string>& lines,
                             std::string& error) {
    if (path.find('\0') != std::string::npos) {
        error = "can't write a file whose name holds a zero byte";
        return false;
    }
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += '\n';
    }
    const std::string target = ReplacedFile(path);
    // A short temporary name, so that a target whose name is near the file system's
    // length limit can still be written.
    const size_t slash = target.rfind('/');
    std::string tempPath =
        (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
        std::string(kTemporaryFilePrefix) + "XXXXXX";
    const int fd = ::mkstemp(tempPath.data());
    if (fd < 0) {
        error = ErrnoText("can't create file", tempPath);
        return false;
    }
    TakeOverPermissions(fd, target);

    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) error = ErrnoText("can't write file", tempPath);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText("can't close file", tempPath);
    }
    if (ok && ::rename(tempPath.c_str(), target.c_str()) != 0) {
        ok = false;
        error = ErrnoText("can't replace file", path);
    }
    if (!ok) ::unlink(tempPath.c_str());
    return ok;
}

static bool IsTemporaryFileName(std::string_view name) {
    if (name.size() != kTemporaryFilePrefix.size() + 6) return false;
    if (name.substr(0, kTemporaryFilePrefix.size()) != kTemporaryFilePrefix) return false;
    for (char c : name.substr(kTemporaryFilePrefix.size())) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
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
