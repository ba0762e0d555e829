// Compares a site's page items with its stored lines, position by position, and
// produces the item file to store and the changes to tell. Flags belong to positions,
// not to texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "watch/byte_scan.h"
#include "watch/item_file.h"

// A watched position whose text is no longer in its stored line.
struct ItemChange {
    size_t position = 0;
    std::string before;  // the stored line without its flag; "" where there was none
    std::string now;     // the normalised item

    bool operator==(const ItemChange&) const = default;
};

// The changes of one site in page order. The first is the one the user is asked
// about; the rest are told beside it and written to the history. Only as many are kept
// as the history holds: a page that changed all over says so by `unlisted`.
struct ChangeList {
    static constexpr size_t kMaxListed = 10000;
    std::vector<ItemChange> listed;
    size_t unlisted = 0;

    bool empty() const { return listed.empty(); }
};

struct SiteCheck {
    // The item file to store: one line per item, flag and normalised text, each ended by
    // a line feed (items hold none), with the flags as they stand before the user is
    // asked. Empty when the page had no items.
    std::string bytes;
    ChangeList changes;
    size_t items = 0;  // the lines of `bytes`, one a position
};

// Decides, position after position, what becomes of each item of a page: the flag it is
// stored with and whether it is a change. Shared by the ways of handing items to it.
class SiteChecker {
public:
    SiteChecker(SiteCheck& check, bool newSite) : m_check(check), m_newSite(newSite) {}

    // Judges the next position's normalised item against its stored line ("" where none
    // is stored, which counts as the line "1", or "0" for an item in code). Returns the
    // flag to store.
    char Judge(std::string_view storedLine, bool inCode, std::string_view normalised) {
        const size_t position = m_position++;
        const ItemLine stored = ItemFile::LineForPass(storedLine, inCode ? '0' : '1');
        // The whole stored line is searched, flag included (an empty line as the flag it
        // takes): an item that is part of the old text does not count as changed.
        const std::string_view line =
            storedLine.empty() ? std::string_view(&stored.flag, 1) : storedLine;
        if (!m_newSite && stored.watched() && !InStoredLine(line, stored.text, normalised)) {
            Record(position, stored.text, normalised);
        }
        return stored.flag;
    }

    // The same for a stored line known to be a flag and the very item: it is no change,
    // whatever the flag, and keeps its flag.
    char Unchanged(std::string_view storedLine) {
        ++m_position;
        return storedLine[0];
    }

    // The positions judged so far, the lines of the file to store.
    size_t Positions() const { return m_position; }

private:
    SiteCheck& m_check;
    bool m_newSite;
    size_t m_position = 0;

    // Mostly the line holds the very item behind its flag, or `item` is about as long as
    // the line, so that it can begin at a place or two only: those are compared without
    // a call of the library.
    static bool InStoredLine(std::string_view line, std::string_view text, std::string_view item) {
        using byte_scan::SameBytes;
        if (item.size() == text.size() && SameBytes(text.data(), item.data(), item.size())) {
            return true;
        }
        if (item.size() > line.size()) return false;
        switch (line.size() - item.size()) {
            case 0:
                return SameBytes(line.data(), item.data(), item.size());
            case 1:
                return SameBytes(line.data(), item.data(), item.size()) ||
                       SameBytes(line.data() + 1, item.data(), item.size());
            default:
                return line.find(item) != std::string_view::npos;
        }
    }
    void Record(size_t position, std::string_view before, std::string_view now);
};
