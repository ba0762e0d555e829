// A page's items found in its marked blocks (markup_blocks.h), as offsets: the trimmed
// text between a '>' and the next '<', where it is not blank. Whether a '>' or '<'
// counts depends only on which of the two stood last before it, and that is carried
// through a block by an addition, so the blank gaps between tags cost no step of their
// own and an item a few.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "watch/markup_blocks.h"

class BlockItemFinder {
public:
    // Calls found(textStart, begin, end) for every item whose closing '<' stands in the
    // block at `base`; blocks come in page order. [begin, end) is the trimmed item and
    // `textStart` the byte behind its '>'. An item may begin blocks before it ends.
    template <typename Found>
    void Scan(const MarkupBlock& block, size_t base, Found&& found);

private:
    bool m_afterTagEnd = false;  // the last '<' or '>' so far was a '>'
    bool m_blankSoFar = false;   // only blanks followed the '>' that opened text
    // The item being read when a block ends inside it.
    size_t m_textStart = 0;
    size_t m_begin = 0;
    size_t m_end = 0;

    // For every bit: whether a carry comes into it when `generate` (a subset of
    // `propagate`) starts carries that run on through the rest of `propagate`. `carry`
    // comes in from the block before and goes on to the next.
    static uint64_t CarriesIn(uint64_t propagate, uint64_t generate, bool& carry) {
        uint64_t sum;
        const bool first = __builtin_add_overflow(propagate, generate, &sum);
        const bool second = __builtin_add_overflow(sum, uint64_t{carry}, &sum);
        carry = first || second;
        return sum ^ propagate ^ generate;
    }
    static unsigned Highest(uint64_t bits) {
        return 63 - static_cast<unsigned>(std::countl_zero(bits));
    }
    void Keep(uint64_t opens, uint64_t itemFirsts, uint64_t textBytes, size_t base) {
        if (opens != 0) m_textStart = base + Highest(opens) + 1;
        if (itemFirsts != 0) m_begin = base + Highest(itemFirsts);
        if (textBytes != 0) m_end = base + Highest(textBytes) + 1;
    }
};

template <typename Found>
void BlockItemFinder::Scan(const MarkupBlock& block, size_t base, Found&& found) {
    // Behind a '>' until the next '<' (that '<' included): the item's text.
    const uint64_t inText = CarriesIn(~block.tagStarts, block.tagEnds, m_afterTagEnd);
    // Only the first '>' after a '<' opens text, and only the first '<' after it ends it.
    const uint64_t opens = block.tagEnds & ~inText;
    const uint64_t closes = block.tagStarts & inText;
    // The first byte behind an opening '>' that is not blank: the item's first byte, or
    // the closing '<' of a gap with nothing in it.
    const uint64_t firsts =
        block.nonBlank & CarriesIn(opens | ~block.nonBlank, opens, m_blankSoFar);
    const uint64_t textBytes = block.nonBlank & inText;
    const uint64_t itemFirsts = firsts & ~block.tagStarts;

    // All of an item lies between its '>' and its '<', and nothing of another item does:
    // the last opening '>', first byte and text byte before the '<' are the item's own
    // where the block holds them, and an earlier block kept them where it does not.
    for (uint64_t ends = closes & ~firsts; ends != 0; ends &= ends - 1) {
        const uint64_t before = (ends & -ends) - 1;
        Keep(opens & before, itemFirsts & before, textBytes & before, base);
        found(m_textStart, m_begin, m_end);
    }
    // For the item that goes on into the next block; for another it does no harm, as
    // that item finds its own in the block it ends in.
    Keep(opens, itemFirsts, textBytes, base);
}
