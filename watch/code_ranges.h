// Where a page holds code rather than text: its script, style and noscript elements.
// Items cut from there (a token, a time stamp, a rule of a style sheet) change without
// anything on the page changing for the reader.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

// Byte ranges [begin, end) of the page, in page order: each from the '<' of an opening
// script, style or noscript tag (names in any letter case) to the '<' of the closing
// tag of the same name, or to the end of the page when there is none. Quoted values in
// the opening tag may hold '>'; the content ends at the first closing tag, whatever
// quotes stand in the code. Comments are skipped.
std::vector<std::pair<size_t, size_t>> CodeRanges(std::string_view page);

// Tells for offsets that only grow whether they lie in one of the ranges.
class CodeRangeCursor {
public:
    explicit CodeRangeCursor(std::vector<std::pair<size_t, size_t>> ranges)
        : m_ranges(std::move(ranges)) {}
    bool Contains(size_t offset) {
        while (m_next < m_ranges.size() && m_ranges[m_next].second <= offset) ++m_next;
        return m_next < m_ranges.size() && m_ranges[m_next].first <= offset;
    }

private:
    std::vector<std::pair<size_t, size_t>> m_ranges;
    size_t m_next = 0;
};
