// A page's bytes 64 at a time, lowered in place and marked as bits, so that comparing a
// page of many megabytes looks at each byte once with a few steps over many bytes
// (byte_scan.h) and then works on the marks, instead of asking for one byte after the
// other.
#pragma once

#include <cstddef>

#include "watch/block_marks.h"
#include "watch/byte_scan.h"

namespace markup_blocks {

// The page's last bytes, fewer than kReadBytes.
MarkupBlock LowerAndMarkTail(char* at, size_t pageLeft);

}  // namespace markup_blocks

// Lowers 'A' to 'Z' among the block's bytes at `block` and marks them; `pageLeft` is
// how many bytes of the page begin there, and the block ends early where the page does.
// The two bytes behind the block are read for `notable` where the page has them.
[[gnu::always_inline]] inline MarkupBlock LowerAndMarkBlock(char* block, size_t pageLeft) {
    if (pageLeft >= markup_blocks::kReadBytes) return byte_scan::LowerAndMarkWhole(block);
    return markup_blocks::LowerAndMarkTail(block, pageLeft);
}
