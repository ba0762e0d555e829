#include "watch/page_compare.h"

#include <bit>
#include <cstring>

#include "watch/block_items.h"
#include "watch/code_ranges.h"
#include "watch/item_file.h"
#include "watch/markup_blocks.h"
#include "watch/move_back.h"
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

// The marks of the `size` bytes at `begin`, bit 0 for the first, from the block at
// `base` and the one before it (`before`). The item lies in them: it is at most 64 bytes
// long and begins at most 64 bytes before `base`.
uint64_t ItemBits(uint64_t block, uint64_t before, size_t base, size_t begin, size_t size) {
    uint64_t bits;
    if (begin >= base) {
        bits = block >> (begin - base);
    } else {
        const size_t shift = begin + kMarkupBlockBytes - base;
        bits = before >> shift;
        if (shift != 0) bits |= block << (kMarkupBlockBytes - shift);
    }
    return size == 64 ? bits : bits & ((uint64_t{1} << size) - 1);
}

// Normalises the item [begin, end) of `text` to `to`, and returns the length written.
// Most items are short and lie in the block that ends them and the one before: what
// normalising looks for is then known from the blocks' marks, and the many items that
// hold none of it are just moved.
size_t NormaliseBlockItem(char* to, const char* text, size_t begin, size_t end,
                          const MarkupBlock& block, const MarkupBlock& before, size_t base,
                          size_t pageSize) {
    const size_t size = end - begin;
    if (size > kMarkupBlockBytes || begin + kMarkupBlockBytes < base) {
        return NormaliseInto(to, text + begin, size);
    }
    const uint64_t marks = ItemBits(block.normaliseMarks, before.normaliseMarks, base, begin, size);
    if (marks == 0) {
        // Once the file lags behind the page by 32 bytes, as it soon does, an item of up
        // to 32 bytes is moved as 32 at once: the bytes written past it are the item's
        // own or lie behind the pass, where nothing is read again.
        const char* const from = text + begin;
        if (size <= kRoomBytes && to + kRoomBytes <= from + size &&
            begin + kRoomBytes <= pageSize) {
            MoveWithRoom(to, from);
        } else {
            MoveBack(to, from, size);
        }
        return size;
    }
    // The line feeds and carriage returns are the blank marks.
    const bool lineBreaks =
        (marks & ~ItemBits(block.nonBlank, before.nonBlank, base, begin, size)) != 0;
    const bool room = to + kRoomBytes <= text + begin && end + kRoomBytes <= pageSize;
    return NormaliseMarkedInto(to, text + begin, size, marks, lineBreaks, room);
}

}  // namespace

std::optional<SiteCheck> ComparePage(std::string page, std::string_view storedFile, bool newSite) {
    SiteCheck check;
    SiteChecker checker(check, newSite);
    ItemFile::Reader storedLines(storedFile);
    CodeRangeFinder codeFinder(page);
    CodeRangeCursor code;
    BlockItemFinder items;

    // One pass over the page, a block at a time: lowering it, marking it, looking at the
    // few tags that matter, then taking its items. The line of an item (flag, normalised
    // text, line feed) is never longer than the item with the '>' before it and the '<'
    // behind it, so it is written behind the pass, over bytes nothing reads again.
    char* const text = page.data();
    size_t written = 0;
    size_t base = 0;
    MarkupBlock block;
    MarkupBlock before;
    auto store = [&](size_t textStart, size_t begin, size_t end) {
        const bool inCode = code.Contains(textStart);
        char* const itemLine = text + written;
        char* const itemText = itemLine + ItemFile::kTextOffset;
        const size_t length =
            NormaliseBlockItem(itemText, text, begin, end, block, before, base, page.size());
        const std::string_view normalised(itemText, length);
        std::string_view storedLine;
        char flag;
        if (storedLines.NextIfFlagAnd(normalised, storedLine)) {
            flag = checker.Unchanged(storedLine);
        } else {
            if (!storedLines.Next(storedLine)) storedLine = {};
            flag = checker.Judge(storedLine, inCode, normalised);
        }
        written += ItemFile::CloseLine(itemLine, flag, length);
    };
    for (; base < page.size(); base += kMarkupBlockBytes) {
        before = block;
        block = LowerAndMarkBlock(text + base, page.size() - base);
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
    check.items = checker.Positions();
    // A site with changes keeps its file until the user has answered: it should not keep
    // the rest of the page's memory too.
    if (!check.changes.empty() && check.bytes.size() <= check.bytes.capacity() / 2) {
        check.bytes.shrink_to_fit();
    }
    return check;
}
