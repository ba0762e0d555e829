/*
 * Runs a page through the comparing steps of a pass: its ASCII letters are lowered and its code
 * ranges found, then each scanned item is checked against the stored lines, marked by whether its
 * offset lies in a code range.
 */
#include "bench/pass_steps.h"

#include <cstdlib>

#include "net/page_scanner.h"
#include "watch/code_ranges.h"
#include "watch/line_file.h"
#include "watch/normalise.h"

SiteCheck CompareAsThePassDoes(std::string page, const std::string& stored, bool newSite) {
    LowerAsciiLetters(page);
    if (page.find("</frameset>") != std::string::npos) std::abort();
    CodeRangeCursor code(CodeRanges(page));
    // Read before the page is moved into the scanner, after which it no longer holds the text.
    const size_t pageBytes = page.size();
    PageScanner scanner;
    scanner.SetPage(std::move(page));
    return CheckSiteItems(
        SplitLineViews(stored),
        [&scanner, &code](std::string& item, bool& inCode) {
            if (!scanner.NextItem(item)) return false;
            inCode = code.Contains(scanner.LastItemOffset());
            return true;
        },
        newSite, pageBytes);
}
