#include "watch/item_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <string_view>

#include "net/ascii_case.h"
#include "watch/data_files.h"
#include "watch/durable_write.h"
#include "watch/posix_io.h"
#include "watch/shown_address.h"
#include "watch/text_hash.h"

namespace {

constexpr size_t kMaxNameBytes = NAME_MAX;  // 255 on Linux file systems
constexpr size_t kKeptPrefixBytes = 180;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAsciiLetter(a[i]) != LowerAsciiLetter(b[i])) return false;
    }
    return true;
}

// Names an item file must never take: the program's own files, in any letter case
// (a case-insensitive file system would take them for each other).
bool IsReserved(const std::string& fileName) {
    return EqualsIgnoringCase(fileName, kSiteListFile) ||
           EqualsIgnoringCase(fileName, kCookieFile) ||
           EqualsIgnoringCase(fileName, kHistoryFile) ||
           fileName.compare(0, kTemporaryFilePrefix.size(), kTemporaryFilePrefix) == 0;
}

// The name rule itself, for whatever address it is given.
std::string FileNameOf(const std::string& address) {
    std::string name;
    name.reserve(address.size() + 4);
    for (char c : address) {
        if (c != '/') name += c;
    }
    if (name.size() + 4 <= kMaxNameBytes && !IsReserved(name + ".txt")) return name + ".txt";
    return name.substr(0, kKeptPrefixBytes) + "~" + HashText(name) + ".txt";
}

// rename(2) without replacing what `to` names; where the file system cannot promise
// that in one call, it is looked at first (one program holds the folder, and it renames
// on one thread).
int RenameUnlessThere(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

std::string ItemFileName(const std::string& address) {
    return FileNameOf(AddressWithoutPassword(address));
}

bool TakeOverOldItemFile(const std::string& address, std::string& error) {
    const std::string oldName = FileNameOf(address);
    const std::string newName = ItemFileName(address);
    if (oldName == newName || oldName.find('\0') != std::string::npos) return true;
    if (RenameUnlessThere(oldName, newName) == 0 || errno == ENOENT || errno == EEXIST) {
        return true;
    }
    error = ErrnoText("can't rename the older item file of the site to", newName);
    return false;
}

void ItemFile::Append(char flag, std::string_view text) {
    m_bytes += flag;
    m_bytes += text;
    m_bytes += '\n';
}

std::vector<ItemLine> ItemFile::LinesForItemsWindow() const {
    std::vector<ItemLine> lines;
    LineCursor cursor(m_bytes);
    for (std::string_view line; cursor.Next(line);) lines.push_back(LineForItemsWindow(line));
    return lines;
}

std::optional<std::string_view> ItemFile::LineAt(size_t position) const {
    LineCursor cursor(m_bytes);
    std::string_view line;
    for (size_t at = 0; at <= position; ++at) {
        if (!cursor.Next(line)) return std::nullopt;
    }
    return line;
}

void ItemFile::SetFlag(std::string_view line, char flag) {
    m_bytes[static_cast<size_t>(line.data() - m_bytes.data())] = flag;
}

bool ItemFile::Write(const std::string& path, std::string& error) const {
    return WriteFileAtomically(path, m_bytes, error);
}
