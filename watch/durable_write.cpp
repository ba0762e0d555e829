#include "watch/durable_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include "watch/folder_lock.h"
#include "watch/posix_io.h"
#include "watch/write_points.h"

namespace {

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
    // Renaming over a FIFO, a device or a folder would put a file where something else
    // stood (a link to /dev/zero would replace the device itself for root): only a
    // regular file, or none, is replaced.
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        error = "can't replace file '" + path +
                "': " + (S_ISDIR(existing.st_mode) ? std::strerror(EISDIR) : "not a regular file");
        return false;
    }
    // A short temporary name, so that a target whose name is near the file system's
    // length limit can still be written.
    std::string temporary = DirectoryOf(target) + std::string(kTemporaryFilePrefix) + "XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = ErrnoText("can't create file", temporary);
        return false;
    }
    PassWritePoint(WritePoint::temporaryCreated);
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
    PassWritePoint(WritePoint::temporaryWritten);
    return true;
}

void PendingWrites::Unstage(const std::string& path) {
    for (auto staged = m_staged.begin(); staged != m_staged.end(); ++staged) {
        if (staged->path != path) continue;
        ::unlink(staged->temporary.c_str());
        m_staged.erase(staged);
        return;
    }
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
        PassWritePoint(WritePoint::temporarySynced);
        if (::rename(staged.temporary.c_str(), staged.target.c_str()) != 0) {
            errors.push_back({staged.path, ErrnoText("can't replace file", staged.path)});
            ::unlink(staged.temporary.c_str());
            continue;
        }
        PassWritePoint(WritePoint::renamed);
        directories.insert(DirectoryOf(staged.target));
    }
    m_staged.clear();
    for (const std::string& directory : directories) {
        SyncDirectory(directory);
        PassWritePoint(WritePoint::directorySynced);
    }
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

namespace {

// Removes every temporary file in `directory`; returns how many.
int RemoveTemporaryFilesIn(const std::string& directory) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryFileName(entry->d_name)) continue;
        struct stat info;
        // Only plain files: a link or folder of that name is not ours.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode)) {
            continue;
        }
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

// The folders, other than `directory` itself, that hold the files its links of our
// kind (websites.txt and the item files, all ending in ".txt") point at: a write
// through such a link stages its temporary there.
std::set<std::string> LinkTargetFolders(const std::string& directory) {
    std::set<std::string> folders;
    char* own = ::realpath(directory.c_str(), nullptr);
    if (own == nullptr) return folders;
    const std::string ownFolder = std::string(own) + "/";
    ::free(own);
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return folders;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() < 4 || name.substr(name.size() - 4) != ".txt") continue;
        if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
        const std::string path = directory + "/" + entry->d_name;
        const std::string target = ReplacedFile(path);
        if (target == path) continue;  // no link, or one that leads nowhere
        const std::string folder = DirectoryOf(target);
        if (folder != ownFolder) folders.insert(folder);
    }
    ::closedir(dir);
    return folders;
}

}  // namespace

int RemoveLeftoverTemporaryFiles(const std::string& directory) {
    int removed = RemoveTemporaryFilesIn(directory);
    for (const std::string& folder : LinkTargetFolders(directory)) {
        // A program working in that folder may be writing there right now; it removes
        // its own leftovers when it starts.
        if (FolderInUse(folder)) continue;
        removed += RemoveTemporaryFilesIn(folder);
    }
    return removed;
}
