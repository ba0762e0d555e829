#include "watch/markup_blocks.h"

#include <cstring>

namespace markup_blocks {

MarkupBlock LowerAndMarkTail(char* at, size_t pageLeft) {
    // Marked in a copy with zeros behind the page's bytes (none of which is marked but
    // as non-blank), lowered there and put back.
    alignas(16) char copy[kReadBytes + 16] = {};
    std::memcpy(copy, at, pageLeft);
    MarkupBlock marks = byte_scan::LowerAndMarkWhole(copy);
    const size_t size = pageLeft < kMarkupBlockBytes ? pageLeft : kMarkupBlockBytes;
    std::memcpy(at, copy, size);
    if (size < kMarkupBlockBytes) marks.nonBlank &= (uint64_t{1} << size) - 1;
    return marks;
}

}  // namespace markup_blocks
