// history.txt: what changed, one line per changed watched position, newest at the end.
// A line is five fields separated by tabs: the local time, the address, the position
// (from 1), the text before and the text now; the texts keep the item bytes, with
// backslash, tab, line feed and carriage return escaped so that a line stays one line.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "watch/data_files.h"

// The file keeps the newest kHistoryKeptLines; it is cut back to them whenever an
// append takes it past kHistoryMaxLines, so that it is not rewritten on every pass.
inline constexpr size_t kHistoryKeptLines = 10000;
inline constexpr size_t kHistoryMaxLines = 12000;

struct HistoryEntry {
    std::string time;  // local time, "YYYY-MM-DD HH:MM:SS"
    std::string address;
    size_t position = 0;  // counted from 1
    std::string before;
    std::string now;

    bool operator==(const HistoryEntry&) const = default;
};

// The local time as history lines and the windows show it: "YYYY-MM-DD HH:MM:SS".
std::string LocalTimeText(std::chrono::system_clock::time_point time);

std::string EscapeHistoryText(std::string_view bytes);
// Nothing for a text that no escaping gives: an unknown escape, a lone backslash at
// the end, or a raw tab, line feed or carriage return.
std::optional<std::string> UnescapeHistoryText(std::string_view text);

// One line of the file, without its line feed, and back. A line that is not five
// well-formed fields gives nothing.
std::string FormatHistoryLine(const HistoryEntry& entry);
std::optional<HistoryEntry> ParseHistoryLine(std::string_view line);

// Appends one line per entry with one write and makes them durable with one sync, after
// cutting off a last line that has no line end (a write cut short left it); then,
// if the file holds more than kHistoryMaxLines lines, replaces it whole and atomically
// by its newest kHistoryKeptLines. False, with `error` set, when the file cannot be
// written or is not a plain file; nothing is appended then.
bool AppendHistory(const std::string& path, const std::vector<HistoryEntry>& entries,
                   std::string& error);

struct HistoryContent {
    std::vector<HistoryEntry> entries;  // oldest first
    std::string error;                  // set when the file exists but cannot be read
};

// The newest `maxEntries` well-formed lines of the file, oldest first. Lines end at LF,
// CR LF or a lone CR; malformed lines are skipped, and so is a last line without its line
// end, which a write cut short left; a missing file is an empty history. Reads only plain
// files, so a pipe or a device in its place cannot hold the window.
HistoryContent ReadHistory(const std::string& path, size_t maxEntries = kHistoryMaxLines);
