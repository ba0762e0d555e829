// A page's items found in its marked blocks (markup_blocks.h): the same items that
// FindNextItem hands out, as offsets, found with a few bit operations each.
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
    enum class Want { kTagEnd, kText, kItemEnd };
    Want m_want = Want::kTagEnd;
    size_t m_textStart = 0;
    size_t m_begin = 0;
    size_t m_end = 0;  // behind the last byte of the item that is not blank so far

    // The bits of `bits` above bit `at`.
    static uint64_t Above(uint64_t bits, unsigned at) {
        return bits & ~((uint64_t{2} << at) - 1);  // at 63, 2 << 63 wraps to 0
    }
    static size_t BehindHighest(uint64_t bits, size_t base) {
        return base + kMarkupBlockBytes - static_cast<size_t>(std::countl_zero(bits));
    }
};

template <typename Found>
void BlockItemFinder::Scan(const MarkupBlock& block, size_t base, Found&& found) {
    uint64_t left = ~uint64_t{0};  // the bytes of the block not looked at yet
    for (;;) {
        if (m_want == Want::kTagEnd) {
            const uint64_t tagEnds = block.tagEnds & left;
            if (tagEnds == 0) return;
            const auto at = static_cast<unsigned>(std::countr_zero(tagEnds));
            left = Above(left, at);
            m_textStart = base + at + 1;
            m_want = Want::kText;
        }
        if (m_want == Want::kText) {
            // A '<' is not blank: where only blanks stand between the tags, it comes
            // first, and there is no item.
            const uint64_t text = block.nonBlank & left;
            if (text == 0) return;
            const auto at = static_cast<unsigned>(std::countr_zero(text));
            left = Above(left, at);
            if ((block.tagStarts >> at & 1) != 0) {
                m_want = Want::kTagEnd;
                continue;
            }
            m_begin = base + at;
            m_end = m_begin + 1;
            m_want = Want::kItemEnd;
        }
        const uint64_t tagStarts = block.tagStarts & left;
        if (tagStarts == 0) {
            if ((block.nonBlank & left) != 0) m_end = BehindHighest(block.nonBlank & left, base);
            return;
        }
        const auto at = static_cast<unsigned>(std::countr_zero(tagStarts));
        const uint64_t text = block.nonBlank & left & ((uint64_t{1} << at) - 1);
        if (text != 0) m_end = BehindHighest(text, base);
        left = Above(left, at);
        m_want = Want::kTagEnd;
        found(m_textStart, m_begin, m_end);
    }
}
