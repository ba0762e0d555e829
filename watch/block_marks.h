// What one look at 64 bytes of a page finds: the bytes that matter to taking its items,
// as bits.
#pragma once

#include <cstddef>
#include <cstdint>

// Bit i stands for byte i of the block. Bytes beyond the page's end are never marked.
struct MarkupBlock {
    uint64_t tagEnds = 0;    // '>'
    uint64_t tagStarts = 0;  // '<'
    uint64_t nonBlank = 0;   // neither space, tab, LF, VT, FF nor CR
    // A '<' that may begin "</frameset>", a comment or a script, style or noscript tag:
    // followed by '!', 's' or 'n', or by '/' and 'f' (letters in any case). A few other
    // '<' may be marked too, never one of those left out.
    uint64_t notable = 0;
    // What normalising an item looks for: line feeds and carriage returns (the blank
    // ones among them), '&' and the capital U umlaut 0xdc. An item with none of them is
    // its own normal form.
    uint64_t normaliseMarks = 0;
};

constexpr size_t kMarkupBlockBytes = 64;

namespace markup_blocks {

// Marking a block reads the two bytes behind it too, for `notable`.
constexpr size_t kReadBytes = kMarkupBlockBytes + 2;

}  // namespace markup_blocks
