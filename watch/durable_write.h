// Replacing files so that a crash or a kill at any moment leaves each of them whole,
// old or new: the new bytes go to a temporary file beside the target, reach the disk,
// and only then take the target's name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Every temporary file is named this, followed by six letters or digits.
inline constexpr std::string_view kTemporaryFilePrefix = ".varnwatch-";

// Files replaced together. Each is written beside its target as it is staged; Commit
// makes them all durable at once and then renames each over its target, so that many
// files cost about one wait for the disk instead of one wait each. A link is followed:
// the file it points at gets the new bytes and keeps its mode and owner.
class PendingWrites {
public:
    PendingWrites() = default;
    // Staged files that were never committed are removed; their targets stay as they were.
    ~PendingWrites();
    PendingWrites(const PendingWrites&) = delete;
    PendingWrites& operator=(const PendingWrites&) = delete;

    // False, with `error` set, when the temporary file cannot be made or written, or
    // when the target (links followed) is there but no regular file; the target is then
    // left alone.
    bool Stage(const std::string& path, const std::string& bytes, std::string& error);
    // Takes back what was staged for `path`: its temporary goes, its target stays as it was.
    void Unstage(const std::string& path);
    struct Failure {
        std::string path;  // as it was staged
        std::string message;
    };
    // Returns the staged files that could not be replaced, each with why; those targets
    // stay as they were.
    std::vector<Failure> Commit();
    bool empty() const { return m_staged.empty(); }

private:
    struct Staged {
        std::string temporary;
        std::string target;  // the file the temporary replaces, links followed
        std::string path;    // as given, for messages
    };
    std::vector<Staged> m_staged;
};

// One file replaced on its own, durably. On failure the old file is untouched and
// `error` says why.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// Removes every temporary file that writes of the files in `directory` left behind when
// they were killed: those in `directory`, and those beside the files that its links
// point at, unless another program holds the lock of that folder. Call it only while
// holding the lock of `directory` (FolderLock), since no write can be under way then.
// Returns how many were removed.
int RemoveLeftoverTemporaryFiles(const std::string& directory);
