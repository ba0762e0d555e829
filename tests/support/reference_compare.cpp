/*
 * Builds the reference result of a page check: items are pulled one at a time, normalised, judged
 * against the stored line at the same position, and appended to a new item file.
 */
#include "tests/support/reference_compare.h"

#include <utility>

#include "tests/support/page_scanner.h"
#include "tests/support/reference_text.h"
#include "watch/code_ranges.h"
#include "watch/item_file.h"
#include "watch/line_file.h"

SiteCheck CheckSiteItems(const std::vector<std::string_view>& storedLines, const NextItem& nextItem,
                         bool newSite, size_t expectedBytes) {
    SiteCheck check;
    ItemFile file;
    file.Reserve(expectedBytes);
    SiteChecker checker(check, newSite);
    // One buffer for every item: a big page has millions of them.
    std::string item;
    bool inCode = false;
    // inCode is reset after each item, so a nextItem that never sets it reports every item as page
    // text.
    for (size_t position = 0; nextItem(item, inCode); ++position) {
        item = NormaliseItem(std::move(item));
        // Positions past the stored lines are judged against an empty view.
        const std::string_view line =
            position < storedLines.size() ? storedLines[position] : std::string_view();
        file.Append(checker.Judge(line, inCode, item), item);
        inCode = false;
    }
    check.bytes = file.TakeBytes();
    check.items = checker.Positions();
    return check;
}

std::optional<SiteCheck> CompareStepByStep(std::string page, std::string_view storedFile,
                                           bool newSite) {
    // Lowering first lets the frameset test and the code ranges match tags in any case. The ranges
    // and LastItemOffset share offsets because the scanner gets this same lowered text.
    LowerAsciiLetters(page);
    if (page.find("</frameset>") != std::string::npos) return std::nullopt;
    CodeRangeCursor code(CodeRanges(page));
    // Taken before the page is moved into the scanner.
    const size_t pageBytes = page.size();
    PageScanner scanner;
    scanner.SetPage(std::move(page));
    return CheckSiteItems(
        SplitLineViews(storedFile),
        [&scanner, &code](std::string& item, bool& inCode) {
            if (!scanner.NextItem(item)) return false;
            inCode = code.Contains(scanner.LastItemOffset());
            return true;
        },
        newSite, pageBytes);
}
