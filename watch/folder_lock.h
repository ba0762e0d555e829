// One program per data folder: two programs in one folder would each save their own list
// over the other's. The lock is an advisory lock on an open file, which the kernel
// drops when its holder ends in any way, so a killed program never keeps it.
#pragma once

#include <string>

// Hidden, and not ".txt": no item file or temporary file can have this name.
inline constexpr char kFolderLockFile[] = ".varnwatch.lock";

class FolderLock {
public:
    enum class Outcome {
        held,           // this program has the folder to itself
        heldElsewhere,  // another program runs in the folder
        failed,         // the lock file cannot be made or locked; see error()
    };

    // Takes the lock of `folder` without waiting, and keeps it until destroyed.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Outcome outcome() const { return m_outcome; }
    const std::string& error() const { return m_error; }

private:
    int m_fd = -1;
    Outcome m_outcome = Outcome::failed;
    std::string m_error;
};

// Whether a program holds the lock of `folder` at this moment. A folder without a lock
// file, or whose lock file cannot be opened, is taken as free.
bool FolderInUse(const std::string& folder);
