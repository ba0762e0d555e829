// Byte-exact text files of lines: the site list and the item files share this format.
// Reading splits at LF, CR LF or a lone CR; writing ends every line with one LF and
// replaces the file atomically, so a crash leaves either the old or the new file whole.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// Every temporary file of an atomic write is named this, followed by six letters or
// digits, beside the file it replaces.
inline constexpr std::string_view kTemporaryFilePrefix = ".varnwatch-";

enum class LineFileStatus { ok, missing, unreadable };

struct LineFileContent {
    LineFileStatus status = LineFileStatus::missing;
    std::vector<std::string> lines;
    std::string error;  // set when status is unreadable
};

std::vector<std::string> SplitLines(std::string_view bytes);

// A path with a zero byte in it names no file that can exist: it reads as missing.
LineFileContent ReadLineFile(const std::string& path);

// Writes to a temporary file beside `path`, flushes it to disk and renames it over
// `path`. On failure the old file is untouched and `error` says why.
bool WriteLineFileAtomically(const std::string& path, const std::vector<std::string>& lines,
                             std::string& error);

// Removes the temporary files that writes in `directory` left behind when they were
// killed, if they are older than `age`: a younger one may belong to a write of another
// instance that is still under way. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::string& directory, std::chrono::seconds age);
