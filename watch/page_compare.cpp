#include "watch/page_compare.h"

#include <string.h>

#include "net/page_scanner.h"
#include "watch/code_ranges.h"
#include "watch/line_cursor.h"
#include "watch/normalise.h"

namespace {

bool Holds(std::string_view text, std::string_view part) {
    return memmem(text.data(), text.size(), part.data(), part.size()) != nullptr;
}

}  // namespace

std::optional<SiteCheck> ComparePage(std::string page, std::string_view storedFile, bool newSite) {
    LowerAsciiLetters(page);
    if (Holds(page, "</frameset>")) return std::nullopt;
    CodeRangeCursor code(CodeRanges(page));
    SiteCheck check;
    SiteChecker checker(check, newSite);
    LineCursor storedLines(storedFile);

    // The line of an item (flag, normalised text, line feed) is never longer than the
    // item with the '>' before it and the '<' behind it, so it fits behind the scan.
    char* const text = page.data();
    size_t written = 0;
    size_t scanned = 0;
    size_t itemStart = 0;
    std::string_view item;
    while (FindNextItem(page, scanned, item, itemStart)) {
        std::string_view storedLine;
        if (!storedLines.Next(storedLine)) storedLine = {};
        char* const itemLine = text + written;
        const size_t length = NormaliseInto(itemLine + 1, item.data(), item.size());
        itemLine[0] = checker.Judge(storedLine, code.Contains(itemStart),
                                    std::string_view(itemLine + 1, length), written);
        itemLine[1 + length] = '\n';
        written += length + 2;
    }
    page.resize(written);
    check.bytes = std::move(page);
    // A site with changes keeps its file until the user has answered: it should not keep
    // the rest of the page's memory too.
    if (!check.changes.empty() && check.bytes.size() <= check.bytes.capacity() / 2) {
        check.bytes.shrink_to_fit();
    }
    return check;
}
