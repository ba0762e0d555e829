#include "tests/support/page_scanner.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "watch/byte_scan.h"

namespace {

constexpr size_t npos = std::string::npos;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void SkipBlanks(std::string_view text, size_t& start, size_t end) {
    while (start < end && IsBlank(text[start])) ++start;
}

std::string_view Trimmed(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Shared by the page and the line.
bool TakeItem(const std::string& text, size_t& start, std::string& item, size_t& itemStart) {
    std::string_view found;
    if (!FindNextItem(text, start, found, itemStart)) {
        item.clear();
        return false;
    }
    item.assign(found);
    return true;
}

}  // namespace

// Tags and items are mostly short: a look at the next two words saves most calls of the
// library's search, which is faster over long stretches.
template <unsigned char kByte>
size_t FindByte(std::string_view text, size_t from) {
    if (from >= text.size()) return npos;
    const char* const begin = text.data() + from;
    const char* const end = text.data() + text.size();
    const char* const near = begin + std::min<size_t>(16, text.size() - from);
    const char* hit = FindFirstOf<kByte>(begin, near);
    if (hit == near) {
        if (near == end) return npos;
        hit = static_cast<const char*>(std::memchr(near, kByte, static_cast<size_t>(end - near)));
        if (hit == nullptr) return npos;
    }
    return static_cast<size_t>(hit - text.data());
}

// Text between a '>' and a '<' that is blank once trimmed (the gap between two tags,
// mostly) is no item, so the search goes on.
bool FindNextItem(std::string_view text, size_t& start, std::string_view& item, size_t& itemStart) {
    for (;;) {
        const size_t tagEnd = FindByte<'>'>(text, start);
        if (tagEnd == npos) return false;
        start = tagEnd + 1;
        itemStart = start;
        const size_t tagStart = FindByte<'<'>(text, start);
        if (tagStart == npos) return false;
        item = Trimmed(text.substr(start, tagStart - start));
        start = tagStart + 1;
        if (!item.empty()) break;
    }
    SkipBlanks(text, start, text.size());
    return true;
}

std::string_view PageScanner::Page() const { return std::string_view(m_page).substr(m_pageStart); }

std::string_view PageScanner::Line() const { return std::string_view(m_line).substr(m_lineStart); }

void PageScanner::SetPage(std::string text) {
    m_page = std::move(text);
    m_pageStart = 0;
    m_lastItemOffset = 0;
    m_lineFeedFrom = npos;
    m_lineFeedAt = npos;
}

bool PageScanner::NextItem(std::string& item) {
    return TakeItem(m_page, m_pageStart, item, m_lastItemOffset);
}

bool PageScanner::SkipPast(const std::string& text) {
    const size_t at = m_page.find(text, m_pageStart);
    if (at == npos) return false;
    m_pageStart = at + text.size();
    return true;
}

size_t PageScanner::FindLineFeed() {
    // The text never changes between SetPage calls, so an earlier answer holds as long
    // as it lies at or behind the read position.
    const bool known =
        m_lineFeedFrom <= m_pageStart && (m_lineFeedAt == npos || m_lineFeedAt >= m_pageStart);
    if (!known) {
        m_lineFeedFrom = m_pageStart;
        m_lineFeedAt = m_page.find('\n', m_pageStart);
    }
    return m_lineFeedAt;
}

bool PageScanner::NextLine() {
    if (m_pageStart >= m_page.size()) return false;
    size_t lineEnd = FindLineFeed();
    // A CR counts only on pages without any LF, so CR LF ends a line at the LF.
    if (lineEnd == npos) lineEnd = m_page.find('\r', m_pageStart);
    if (lineEnd == npos) {
        m_line.assign(m_page, m_pageStart);
        m_lineStart = 0;
        m_pageStart = m_page.size();
        return true;
    }
    size_t lineBegin = m_pageStart;
    SkipBlanks(m_page, lineBegin, lineEnd);
    m_line.assign(m_page, lineBegin, lineEnd - lineBegin);
    m_lineStart = 0;
    m_pageStart = lineEnd;
    SkipBlanks(m_page, m_pageStart, m_page.size());
    return true;
}

bool PageScanner::Contains(const std::string& text) const { return Line().find(text) != npos; }

bool PageScanner::FindLine(const std::string& text) {
    if (Contains(text)) return true;
    while (NextLine()) {
        if (Contains(text)) return true;
    }
    return false;
}

bool PageScanner::CutLineBefore(const std::string& text) {
    const size_t at = m_line.find(text, m_lineStart);
    if (at == npos) return false;
    m_lineStart = at;
    SkipBlanks(m_line, m_lineStart, m_line.size());
    return true;
}

std::string PageScanner::QuotedValue(const std::string& text) {
    const size_t at = m_line.find(text, m_lineStart);
    if (at == npos) return {};
    m_lineStart = at;
    const size_t open = m_line.find('"', m_lineStart);
    if (open != npos) m_lineStart = open + 1;
    const size_t close = m_line.find('"', m_lineStart);
    std::string value;
    if (close == npos) {
        // No closing quote: the value is the rest of the line and stays in it.
        value.assign(m_line, m_lineStart);
    } else {
        value.assign(m_line, m_lineStart, close - m_lineStart);
        m_lineStart = close + 1;
    }
    SkipBlanks(m_line, m_lineStart, m_line.size());
    return value;
}

std::string PageScanner::NextLineItem() {
    std::string item;
    size_t itemStart = 0;
    TakeItem(m_line, m_lineStart, item, itemStart);
    return item;
}
