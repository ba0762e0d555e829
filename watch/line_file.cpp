#include "watch/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "watch/durable_write.h"
#include "watch/line_cursor.h"
#include "watch/posix_io.h"

std::vector<std::string_view> SplitLineViews(std::string_view bytes) {
    std::vector<std::string_view> lines;
    // Growing the list as it goes would copy it again and again; counting is cheaper.
    lines.reserve(CountOf<'\n', '\r'>(bytes.data(), bytes.data() + bytes.size()) + 1);
    LineCursor cursor(bytes);
    for (std::string_view line; cursor.Next(line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
    const std::vector<std::string_view> views = SplitLineViews(bytes);
    return std::vector<std::string>(views.begin(), views.end());
}

namespace {

// Why a file over the limit is not read.
std::string TooLarge() { return "larger than " + std::to_string(kMaxPageMegabytes) + " MB"; }

}  // namespace

FileBytes ReadFileBytes(const std::string& path, std::string reuse) {
    FileBytes content;
    if (path.find('\0') != std::string::npos) return content;
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        content.status = errno == ENOENT ? LineFileStatus::missing : LineFileStatus::unreadable;
        if (content.status == LineFileStatus::unreadable) {
            content.error = ErrnoText("can't open file", path);
        }
        return content;
    }
    const auto refuse = [&](const std::string& why) {
        content.status = LineFileStatus::unreadable;
        content.error = "can't read file '" + path + "': " + why;
        ::close(fd);
        return content;
    };
    struct stat info;
    if (::fstat(fd, &info) != 0) return refuse(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return refuse(std::strerror(EISDIR));
    if (!S_ISREG(info.st_mode)) return refuse("not a regular file");
    if (info.st_size > static_cast<off_t>(kMaxPageBytes)) return refuse(TooLarge());
    // Straight into the string, with one byte more than the file's size: a file that
    // grows while it is read goes on below, up to the limit.
    const size_t expected = static_cast<size_t>(info.st_size);
    std::string bytes = std::move(reuse);
    bytes.clear();  // only its memory is wanted: growing it must not copy what it held
    bytes.resize(expected + 1);
    size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return refuse(std::strerror(errno));
        }
        have += static_cast<size_t>(got);
    }
    bytes.resize(have);
    if (bytes.size() > kMaxPageBytes) return refuse(TooLarge());
    char buffer[65536];
    while (have > expected) {  // until the end of what it grew by
        // One byte more than allowed tells a file that grew past the limit from one
        // that ends exactly there.
        const size_t room = kMaxPageBytes + 1 - bytes.size();
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, room));
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return refuse(std::strerror(errno));
        }
        bytes.append(buffer, static_cast<size_t>(got));
        if (bytes.size() > kMaxPageBytes) return refuse(TooLarge());
    }
    ::close(fd);
    content.status = LineFileStatus::ok;
    content.bytes = std::move(bytes);
    return content;
}

bool IsReadableFile(const std::string& path) {
    struct stat info;
    return path.find('\0') == std::string::npos && ::stat(path.c_str(), &info) == 0 &&
           S_ISREG(info.st_mode) && info.st_size <= static_cast<off_t>(kMaxPageBytes) &&
           ::access(path.c_str(), R_OK) == 0;
}

LineFileContent ReadLineFile(const std::string& path) {
    FileBytes file = ReadFileBytes(path);
    LineFileContent content;
    content.status = file.status;
    content.lines = SplitLines(file.bytes);
    content.error = std::move(file.error);
    return content;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 1;
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : lines) {
        bytes += line;
        bytes += '\n';
    }
    return bytes;
}

bool WriteLineFileAtomically(const std::string& path, const std::vector<std::string>& lines,
                             std::string& error) {
    return WriteFileAtomically(path, JoinLines(lines), error);
}
