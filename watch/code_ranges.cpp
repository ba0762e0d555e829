#include "watch/code_ranges.h"

#include <array>

#include "net/ascii_case.h"

namespace {

constexpr size_t npos = std::string_view::npos;

// Whether `name` stands at `at` in any letter case and ends there as a tag name does.
bool NameAt(std::string_view page, size_t at, std::string_view name) {
    if (page.size() - at < name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (LowerAsciiLetter(page[at + i]) != name[i]) return false;
    }
    const size_t after = at + name.size();
    if (after == page.size()) return true;
    const char c = page[after];
    return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The '>' that ends the tag whose name begins at `from`; a '>' in a quoted value does
// not. npos when the page ends first.
size_t TagEnd(std::string_view page, size_t from) {
    char quote = 0;
    for (size_t i = from; i < page.size(); ++i) {
        const char c = page[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return npos;
}

// The '<' of the first closing tag named `name` at or after `from`, or npos.
size_t ClosingTag(std::string_view page, size_t from, std::string_view name) {
    for (size_t lt = page.find("</", from); lt != npos; lt = page.find("</", lt + 2)) {
        if (NameAt(page, lt + 2, name)) return lt;
    }
    return npos;
}

}  // namespace

bool CodeRangeFinder::OpensAt(size_t lt, std::pair<size_t, size_t>& range) {
    static constexpr std::array<std::string_view, 3> kCodeElements = {"script", "style",
                                                                      "noscript"};
    if (m_done || lt < m_resume) return false;
    // Most tags are none of these: one byte tells.
    const char first = lt + 1 < m_page.size() ? LowerAsciiLetter(m_page[lt + 1]) : '\0';
    if (first != '!' && first != 's' && first != 'n') return false;
    if (m_page.substr(lt, 4) == "<!--") {
        const size_t end = m_page.find("-->", lt + 4);
        if (end == npos) {
            m_done = true;
        } else {
            m_resume = end + 3;
        }
        return false;
    }
    std::string_view element;
    for (std::string_view name : kCodeElements) {
        if (NameAt(m_page, lt + 1, name)) element = name;
    }
    if (element.empty()) return false;
    const size_t openEnd = TagEnd(m_page, lt + 1 + element.size());
    const size_t close = openEnd == npos ? npos : ClosingTag(m_page, openEnd + 1, element);
    range = {lt, close == npos ? m_page.size() : close};
    if (close == npos) {
        m_done = true;
    } else {
        m_resume = close + 2;
    }
    return true;
}
