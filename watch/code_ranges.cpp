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

std::vector<std::pair<size_t, size_t>> CodeRanges(std::string_view page) {
    static constexpr std::array<std::string_view, 3> kCodeElements = {"script", "style",
                                                                      "noscript"};
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t at = 0;
    while ((at = page.find('<', at)) != npos) {
        // Most tags are none of these: one byte tells.
        const char first = at + 1 < page.size() ? LowerAsciiLetter(page[at + 1]) : '\0';
        if (first != '!' && first != 's' && first != 'n') {
            ++at;
            continue;
        }
        if (page.substr(at, 4) == "<!--") {
            const size_t end = page.find("-->", at + 4);
            if (end == npos) break;
            at = end + 3;
            continue;
        }
        std::string_view element;
        for (std::string_view name : kCodeElements) {
            if (NameAt(page, at + 1, name)) element = name;
        }
        if (element.empty()) {
            ++at;
            continue;
        }
        const size_t openEnd = TagEnd(page, at + 1 + element.size());
        const size_t close = openEnd == npos ? npos : ClosingTag(page, openEnd + 1, element);
        ranges.emplace_back(at, close == npos ? page.size() : close);
        if (close == npos) break;
        at = close + 2;
    }
    return ranges;
}
