// Takes the text of a web page apart: its items (the trimmed text between a '>' and
// the next '<') and its lines. Text stays raw bytes; nothing converts character sets,
// and nothing here downloads.
//
// Scanning consumes the page text and the current line from the front. Both keep a
// read position instead of erasing what was consumed, so scanning a whole page costs
// time in proportion to its size, not to its size squared.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The next item of `text` behind `start`, as PageScanner::NextItem finds it, as a view
// into `text`; `itemStart` is where the item's text begins (behind its '>', before
// trimming). `start` moves behind the '<' that ends the item and the blanks after it,
// or, when there is no item, behind the last '>' looked at.
bool FindNextItem(std::string_view text, size_t& start, std::string_view& item, size_t& itemStart);

class PageScanner {
public:
    // Page text and current line not yet consumed.
    std::string_view Page() const;
    std::string_view Line() const;
    // Replaces the page text; scanning restarts at its front. The line is kept.
    void SetPage(std::string text);

    // Next trimmed, non-empty text between a '>' and the following '<'. Markup is not
    // parsed: every '>' and '<' counts, also inside comments and attributes.
    bool NextItem(std::string& item);
    // Where the text of the item NextItem returned last begins in the page text (the
    // byte behind its '>', before trimming).
    size_t LastItemOffset() const { return m_lastItemOffset; }
    bool SkipPast(const std::string& text);
    // Moves the next line of the page into the current line (left-trimmed), then drops
    // the line break, blank lines and indentation that follow it.
    bool NextLine();
    bool Contains(const std::string& text) const;
    // Advances line by line until the current line contains `text`; stays put when it
    // already does.
    bool FindLine(const std::string& text);
    bool CutLineBefore(const std::string& text);
    // Value of the first quoted string at or after `text` in the line, consumed with
    // its closing quote; "" when `text` is not in the line.
    std::string QuotedValue(const std::string& text);
    // NextItem for the current line; "" where NextItem would fail.
    std::string NextLineItem();

private:
    std::string m_page;
    size_t m_pageStart = 0;
    size_t m_lastItemOffset = 0;
    std::string m_line;
    size_t m_lineStart = 0;
    // Where the first '\n' at or after m_lineFeedFrom lies (npos: none). Without it a
    // page broken by lone CRs would be searched to its end for a '\n' on every line.
    size_t m_lineFeedFrom = std::string::npos;
    size_t m_lineFeedAt = std::string::npos;

    size_t FindLineFeed();
};
