#include "watch/page_compare.h"

#include <bit>

#include "watch/block_items.h"
#include "watch/code_ranges.h"
#include "watch/line_cursor.h"
#include "watch/markup_blocks.h"
#include "watch/normalise.h"

namespace {

// Whether "</frameset>", in any letter case, begins at the '<' at `lt`.
bool FramesetEndsAt(std::string_view page, size_t lt) {
    static constexpr std::string_view kTag = "</frameset>";
    if (page.size() - lt < kTag.size()) return false;
    for (size_t i = 1; i < kTag.size(); ++i) {
        char c = page[lt + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kTag[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<SiteCheck> ComparePage(std::string page, std::string_view storedFile, bool newSite) {
    SiteCheck check;
    SiteChecker checker(check, newSite);
    LineCursor storedLines(storedFile);
    CodeRangeFinder codeFinder(page);
    CodeRangeCursor code;
    BlockItemFinder items;

    // One pass over the page, a block at a time: lowering it, marking it, looking at the
    // few tags that matter, then taking its items. The line of an item (flag, normalised
    // text, line feed) is never longer than the item with the '>' before it and the '<'
    // behind it, so it is written behind the pass, over bytes nothing reads again.
    char* const text = page.data();
    size_t written = 0;
    auto store = [&](size_t textStart, size_t begin, size_t end) {
        const bool inCode = code.Contains(textStart);
        char* const itemLine = text + written;
        const size_t length = NormaliseInto(itemLine + 1, text + begin, end - begin);
        const std::string_view normalised(itemLine + 1, length);
        std::string_view storedLine;
        if (!storedLines.NextIfFlagAnd(normalised, storedLine) && !storedLines.Next(storedLine)) {
            storedLine = {};
        }
        itemLine[0] = checker.Judge(storedLine, inCode, normalised, written);
        itemLine[1 + length] = '\n';
        written += length + 2;
    };
    for (size_t base = 0; base < page.size(); base += kMarkupBlockBytes) {
        const MarkupBlock block = LowerAndMarkBlock(text + base, page.size() - base);
        // Before any item of the block is written: the range search reads ahead from here.
        for (uint64_t notable = block.notable; notable != 0; notable &= notable - 1) {
            const size_t lt = base + static_cast<size_t>(std::countr_zero(notable));
            if (FramesetEndsAt(page, lt)) return std::nullopt;
            std::pair<size_t, size_t> range;
            if (codeFinder.OpensAt(lt, range)) code.Add(range);
        }
        items.Scan(block, base, store);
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
