// Where a page holds code rather than text: its script, style and noscript elements.
// Items cut from there (a token, a time stamp, a rule of a style sheet) change without
// anything on the page changing for the reader.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

// Finds the ranges of code while the page is read from front to back by someone else,
// who hands over its '<' in page order: every '<' followed by '!', 's' or 'n' (in any
// case) at least. A range is a byte range [begin, end) of the page, from the '<' of an
// opening script, style or noscript tag (names in any letter case) to the '<' of the
// closing tag of the same name, or to the end of the page when there is none. Quoted
// values in the opening tag may hold '>'; the content ends at the first closing tag,
// whatever quotes stand in the code. Comments are skipped. The page's bytes from each
// '<' on must be as they came; behind it they may have changed. A letter's case changes
// nothing.
class CodeRangeFinder {
public:
    explicit CodeRangeFinder(std::string_view page) : m_page(page) {}

    // True when a range begins at the '<' at `lt`; `range` is then that range.
    bool OpensAt(size_t lt, std::pair<size_t, size_t>& range);

private:
    std::string_view m_page;
    size_t m_resume = 0;  // '<' before this lie in a comment or a range already found
    bool m_done = false;  // an open comment or range runs to the page's end
};

// Tells for offsets that only grow whether they lie in one of the ranges.
class CodeRangeCursor {
public:
    CodeRangeCursor() = default;
    explicit CodeRangeCursor(std::vector<std::pair<size_t, size_t>> ranges)
        : m_ranges(std::move(ranges)) {}
    // A range behind every one the cursor holds.
    void Add(std::pair<size_t, size_t> range) { m_ranges.push_back(range); }
    bool Contains(size_t offset) {
        while (m_next < m_ranges.size() && m_ranges[m_next].second <= offset) ++m_next;
        return m_next < m_ranges.size() && m_ranges[m_next].first <= offset;
    }

private:
    std::vector<std::pair<size_t, size_t>> m_ranges;
    size_t m_next = 0;
};
