// Item files: one per site, beside websites.txt, one line per text item of the page,
// each line a flag byte ('1' watched, '0' not), the item text and a line feed. Their
// names, and ItemFile, the one place that reads, changes and writes their lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "watch/byte_scan.h"
#include "watch/line_cursor.h"

// The address without its password (AddressWithoutPassword), with every '/' removed,
// plus ".txt". A name longer than the file system takes is shortened to a prefix of it
// and a hash of the whole, so it stays unique; a name that would be one of the
// program's own files (websites.txt, C.TXT, history.txt, a temporary file) takes that
// hashed form too. Addresses that differ only in their password share one file.
std::string ItemFileName(const std::string& address);

// Before this version an item file was named after the whole address, a password in it
// included. Whoever opens a site's file first (the pass, the items window) calls this:
// a file under the old name is renamed to ItemFileName, in one step, unless a file of
// that name is there already; that one then wins and the old one is left as it is, so
// no flag the user set is ever lost. Nothing happens for an address without password.
// False, and `error` says why (without the old name), when the old file is there but
// cannot be renamed.
bool TakeOverOldItemFile(const std::string& address, std::string& error);

// A stored line taken apart. The program itself writes only '1' and '0' as flags and
// never an empty line; anything else was edited by hand, and the search pass and the
// items window each read it by a rule of their own (ItemFile::LineForPass,
// ItemFile::LineForItemsWindow).
struct ItemLine {
    char flag;              // '1' is watched; anything else is not
    std::string_view text;  // everything behind the flag byte; "" for an empty line

    bool watched() const { return flag == '1'; }
};

// The lines of an item file. Reading takes the line ends of every file of the program
// (LineCursor); writing ends each line with one line feed. The compare, which builds a
// site's new file in the page's own memory, uses the inline parts that take a line where
// it stands; they cost nothing beside writing the bytes by hand.
class ItemFile {
public:
    // The search pass runs unattended, so it alerts only where the file plainly says
    // "watched" ('1'): an unknown flag is no request to watch, and an alert nobody asked
    // for is what the pass must never raise. Nor does it decide for the user: any other
    // flag byte is carried over unchanged, with the new text, until the user sets it. An
    // empty line has no flag and no text, so it counts as a position with nothing stored
    // and takes `flagOfEmptyLine`, the flag a new position starts with (watched, or not
    // for an item in code). Inline: a pass reads a line for each of millions of items.
    static ItemLine LineForPass(std::string_view line, char flagOfEmptyLine) {
        if (line.empty()) return {flagOfEmptyLine, line};
        return {line[0], line.substr(kTextOffset)};
    }

    // The items window puts the decision before the user, and a check box has two states
    // only, so every line shows as '1' or '0' and is written back so. Only '0' shows
    // unticked: it is the one flag that says "not this one" (the user unticked the item,
    // or the pass stored an item in code as unwatched). Any other line is offered ticked,
    // an empty one as well, as the pass reads it for any item outside code; what the user
    // leaves ticked is then written as '1', the user's own choice.
    static ItemLine LineForItemsWindow(std::string_view line) {
        if (line.empty()) return {'1', line};
        return {line[0] == '0' ? '0' : '1', line.substr(kTextOffset)};
    }

    // A line's text stands this many bytes behind its start, behind the flag.
    static constexpr size_t kTextOffset = 1;

    // Makes the `textSize` bytes at `line` + kTextOffset a whole line: the flag before
    // them, the line feed behind them. Returns the size of the line.
    static size_t CloseLine(char* line, char flag, size_t textSize) {
        line[0] = flag;
        line[kTextOffset + textSize] = '\n';
        return kTextOffset + textSize + 1;
    }

    // The stored lines of a file handed out in order, as the pass compares them with a
    // page's items.
    class Reader {
    public:
        explicit Reader(std::string_view bytes) : m_lines(bytes) {}

        // False once every line was handed out.
        bool Next(std::string_view& line) { return m_lines.Next(line); }

        // Hands out the next line when it is a flag followed by `text`, which holds no
        // line break, and a line feed: the line of an unchanged item, taken without
        // looking for its end.
        bool NextIfFlagAnd(std::string_view text, std::string_view& line) {
            const std::string_view rest = m_lines.Rest();
            if (rest.size() < kTextOffset + text.size() + 1) return false;
            const char* const begin = rest.data();
            if (begin[0] == '\n' || begin[0] == '\r' || begin[kTextOffset + text.size()] != '\n' ||
                !byte_scan::SameBytes(begin + kTextOffset, text.data(), text.size())) {
                return false;
            }
            line = std::string_view(begin, kTextOffset + text.size());
            m_lines.Skip(line.size() + 1);
            return true;
        }

    private:
        LineCursor m_lines;
    };

    ItemFile() = default;
    explicit ItemFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    const std::string& Bytes() const { return m_bytes; }
    // The bytes, for whoever stores them; the file is empty afterwards.
    std::string TakeBytes() { return std::move(m_bytes); }

    void Reserve(size_t bytes) { m_bytes.reserve(bytes); }
    // Adds a line at the end: `flag`, `text` (which holds no line break) and a line feed.
    void Append(char flag, std::string_view text);

    // Every line as the items window reads it, in file order. The texts point into the
    // file, which must outlive them.
    std::vector<ItemLine> LinesForItemsWindow() const;
    // The line at `position` (counted from 0) without its line end, pointing into the
    // file; nothing when the file has fewer lines.
    std::optional<std::string_view> LineAt(size_t position) const;
    // Sets the flag of `line`, a line of this file (LineAt) that is not empty, in place:
    // every other byte of the file, its line ends included, stays as it is.
    void SetFlag(std::string_view line, char flag);

    // Replaces the file at `path` with these bytes, whole (WriteFileAtomically). On
    // failure the old file is untouched and `error` says why.
    bool Write(const std::string& path, std::string& error) const;

private:
    std::string m_bytes;
};
