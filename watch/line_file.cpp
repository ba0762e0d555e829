#include "watch/line_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "watch/durable_write.h"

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
    content.bytes = std::move(bytes);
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
