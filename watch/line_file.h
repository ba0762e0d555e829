// Byte-exact text files of lines: the site list and the item files share this format.
// Reading splits at LF, CR LF or a lone CR; writing ends every line with one LF and
// replaces the file atomically, so a crash leaves either the old or the new file whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "net/download_limits.h"

enum class LineFileStatus { ok, missing, unreadable };

struct FileBytes {
    LineFileStatus status = LineFileStatus::missing;
    std::string bytes;  // when status is ok
    std::string error;  // set when status is unreadable
};

struct LineFileContent {
    LineFileStatus status = LineFileStatus::missing;
    std::vector<std::string> lines;
    std::string error;  // set when status is unreadable
};

std::vector<std::string> SplitLines(std::string_view bytes);
// The same lines as views into `bytes`, for reading a large file without a copy of each.
std::vector<std::string_view> SplitLineViews(std::string_view bytes);

// A path with a zero byte in it names no file that can exist: it reads as missing.
// Only a regular file (links followed) is read; anything else (a FIFO, a device, a
// folder) is unreadable at once instead of blocking or reading for ever, and so is a
// file of more than kMaxPageBytes: no file the program writes is larger than the page
// it was made from, and a larger one is no reason to run out of memory. The bytes are
// read into `reuse`'s memory, so a caller that reads many files keeps one buffer instead
// of mapping fresh memory for each.
FileBytes ReadFileBytes(const std::string& path, std::string reuse = {});
// Whether ReadFileBytes would find a file to read at `path`, without reading it: a
// regular file (links followed) of at most kMaxPageBytes that may be read.
bool IsReadableFile(const std::string& path);
LineFileContent ReadLineFile(const std::string& path);

// The bytes of a file of these lines: each one followed by a line feed.
std::string JoinLines(const std::vector<std::string>& lines);

// Replaces `path` with these lines durably (see WriteFileAtomically). On failure the
// old file is untouched and `error` says why.
bool WriteLineFileAtomically(const std::string& path, const std::vector<std::string>& lines,
                             std::string& error);
