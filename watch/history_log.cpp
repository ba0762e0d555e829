#include "watch/history_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>

#include "net/download_limits.h"
#include "watch/durable_write.h"
#include "watch/line_file.h"
#include "watch/posix_io.h"
#include "watch/write_points.h"

namespace {

// At most this much of the end of the file is read for the window, no more than of any
// file the program reads (ReadFileBytes): a file made far larger by hand must not hold
// the window or its memory.
constexpr off_t kMaxReadBytes = static_cast<off_t>(kMaxPageBytes);

// Reads `size` bytes from `offset`, or fewer if the file ends first.
bool ReadAt(int fd, off_t offset, size_t size, std::string& bytes) {
    bytes.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, bytes.data() + done, size - done, offset + done);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return true;
}

// Opening without blocking: a pipe in the file's place would otherwise wait for a
// partner for ever. Only a plain file is taken.
int OpenPlainFile(const std::string& path, int flags, std::string& error) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = ErrnoText("can't open file", path);
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "can't use '" + path + "': not a plain file";
        ::close(fd);
        return -1;
    }
    return fd;
}

void SyncDirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// Cuts the file back to just behind its last line end, or to nothing when it has none.
// The file is read from its end, a block at a time, until a line end turns up.
bool CutUnfinishedLastLine(int fd) {
    constexpr off_t kBlock = 4096;
    struct stat info;
    if (::fstat(fd, &info) != 0) return false;
    off_t end = info.st_size;
    if (end == 0) return true;
    std::string bytes;
    for (off_t blockEnd = end; blockEnd > 0;) {
        const off_t blockStart = std::max<off_t>(0, blockEnd - kBlock);
        if (!ReadAt(fd, blockStart, static_cast<size_t>(blockEnd - blockStart), bytes)) {
            return false;
        }
        if (blockEnd == end && !bytes.empty() && IsLineEnd(bytes.back())) return true;
        const auto lineEnd = std::find_if(bytes.rbegin(), bytes.rend(), IsLineEnd);
        if (lineEnd != bytes.rend()) {
            return ::ftruncate(fd, blockStart + (bytes.rend() - lineEnd)) == 0;
        }
        blockEnd = blockStart;
    }
    return ::ftruncate(fd, 0) == 0;
}

size_t CountLineFeeds(const std::string& bytes) {
    return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// Cuts the file back to its newest kHistoryKeptLines lines: the whole file is replaced
// at once, so that a kill leaves it old or new, never half.
bool TrimIfTooLong(int fd, const std::string& path, std::string& error) {
    struct stat info;
    std::string bytes;
    if (::fstat(fd, &info) != 0 || !ReadAt(fd, 0, static_cast<size_t>(info.st_size), bytes)) {
        error = ErrnoText("can't read file", path);
        return false;
    }
    size_t lines = CountLineFeeds(bytes);
    if (lines <= kHistoryMaxLines) return true;
    size_t start = 0;
    for (; lines > kHistoryKeptLines; --lines) start = bytes.find('\n', start) + 1;
    return WriteFileAtomically(path, bytes.substr(start), error);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsTimeText(std::string_view text) {
    constexpr std::string_view shape = "0000-00-00 00:00:00";
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == '0' ? !IsDigit(text[i]) : text[i] != shape[i]) return false;
    }
    return true;
}

std::optional<size_t> ParsePosition(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
    size_t value = 0;
    const auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result != std::errc() || end != text.data() + text.size() || value == 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string LocalTimeText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string EscapeHistoryText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        switch (c) {
            case '\\':
                text += "\\\\";
                break;
            case '\t':
                text += "\\t";
                break;
            case '\n':
                text += "\\n";
                break;
            case '\r':
                text += "\\r";
                break;
            default:
                text += c;
        }
    }
    return text;
}

std::optional<std::string> UnescapeHistoryText(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t' || c == '\n' || c == '\r') return std::nullopt;
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                bytes += '\\';
                break;
            case 't':
                bytes += '\t';
                break;
            case 'n':
                bytes += '\n';
                break;
            case 'r':
                bytes += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return bytes;
}

std::string FormatHistoryLine(const HistoryEntry& entry) {
    return entry.time + '\t' + EscapeHistoryText(entry.address) + '\t' +
           std::to_string(entry.position) + '\t' + EscapeHistoryText(entry.before) + '\t' +
           EscapeHistoryText(entry.now);
}

std::optional<HistoryEntry> ParseHistoryLine(std::string_view line) {
    std::string_view fields[5];
    size_t count = 0;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        if (count == 5) return std::nullopt;
        fields[count++] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (count != 5 || !IsTimeText(fields[0])) return std::nullopt;
    std::optional<std::string> address = UnescapeHistoryText(fields[1]);
    const std::optional<size_t> position = ParsePosition(fields[2]);
    std::optional<std::string> before = UnescapeHistoryText(fields[3]);
    std::optional<std::string> now = UnescapeHistoryText(fields[4]);
    if (!address || !position || !before || !now) return std::nullopt;
    return HistoryEntry{std::string(fields[0]), std::move(*address), *position, std::move(*before),
                        std::move(*now)};
}

bool AppendHistory(const std::string& path, const std::vector<HistoryEntry>& entries,
                   std::string& error) {
    if (entries.empty()) return true;
    if (path.find('\0') != std::string::npos) {
        error = "can't write a file whose name holds a zero byte";
        return false;
    }
    struct stat existing;
    const bool isNew = ::stat(path.c_str(), &existing) != 0;
    const int fd = OpenPlainFile(path, O_RDWR | O_APPEND | O_CREAT, error);
    if (fd < 0) return false;

    // A write that was cut short (a kill, a full disk, a power loss) may have left the
    // last line without its line end. That line never finished: it is cut off before the
    // new lines go behind it, as the reader already leaves it out.
    if (!CutUnfinishedLastLine(fd)) {
        error = ErrnoText("can't write file", path);
        ::close(fd);
        return false;
    }
    std::string block;
    for (const HistoryEntry& entry : entries) block += FormatHistoryLine(entry) + '\n';

    bool ok = WriteAll(fd, block);
    if (!ok) error = ErrnoText("can't write file", path);
    if (ok) PassWritePoint(WritePoint::linesAppended);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = ErrnoText("can't write file", path);
    }
    if (ok) PassWritePoint(WritePoint::appendSynced);
    if (ok && isNew) SyncDirectoryOf(path);
    if (ok) ok = TrimIfTooLong(fd, path, error);
    ::close(fd);
    return ok;
}

HistoryContent ReadHistory(const std::string& path, size_t maxEntries) {
    HistoryContent content;
    if (path.find('\0') != std::string::npos) return content;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return content;
    const int fd = OpenPlainFile(path, O_RDONLY, content.error);
    if (fd < 0) return content;
    std::string bytes;
    const off_t start =
        ::fstat(fd, &info) == 0 ? std::max<off_t>(0, info.st_size - kMaxReadBytes) : 0;
    const bool read = ReadAt(fd, start, static_cast<size_t>(info.st_size - start), bytes);
    ::close(fd);
    if (!read) {
        content.error = ErrnoText("can't read file", path);
        return content;
    }
    std::string_view text(bytes);
    // Reading began inside the file: its first line is only the end of one.
    if (start > 0) text.remove_prefix(std::min(text.size(), text.find('\n') + 1));
    // A last line without its line end is what a write cut short left: it may end
    // inside a field, and read as whole it would show a text that was never written.
    const size_t lastLineEnd = text.find_last_of("\r\n");
    text = text.substr(0, lastLineEnd == std::string_view::npos ? 0 : lastLineEnd + 1);

    // Line ends as in every file of the program: LF, CR LF or a lone CR. From the
    // newest line back, until enough well-formed ones are found.
    const std::vector<std::string_view> lines = SplitLineViews(text);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (content.entries.size() == maxEntries) break;
        if (std::optional<HistoryEntry> entry = ParseHistoryLine(*line)) {
            content.entries.push_back(std::move(*entry));
        }
    }
    std::reverse(content.entries.begin(), content.entries.end());
    return content;
}
