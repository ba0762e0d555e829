#include "watch/markup_blocks.h"

#include <cstring>

#include "net/ascii_case.h"

namespace markup_blocks {

#if !defined(__SSE2__)

MarkupBlock LowerAndMarkWhole(char* at) {
    MarkupBlock block;
    for (unsigned i = 0; i < kMarkupBlockBytes; ++i) {
        const char c = at[i];
        const uint64_t bit = uint64_t{1} << i;
        if (c == '>') block.tagEnds |= bit;
        if (c == '<') {
            block.tagStarts |= bit;
            const char next = LowerAsciiLetter(at[i + 1]);
            if (next == '!' || next == 's' || next == 'n' ||
                (next == '/' && LowerAsciiLetter(at[i + 2]) == 'f')) {
                block.notable |= bit;
            }
        }
        if (!(c == ' ' || (c >= '\t' && c <= '\r'))) block.nonBlank |= bit;
        if (c == '\n' || c == '\r' || c == '&' || c == '\xdc') block.normaliseMarks |= bit;
        at[i] = LowerAsciiLetter(c);
    }
    return block;
}

#endif

MarkupBlock LowerAndMarkTail(char* at, size_t pageLeft) {
    // Marked in a copy with zeros behind the page's bytes (none of which is marked but
    // as non-blank), lowered there and put back.
    alignas(16) char copy[kReadBytes + 16] = {};
    std::memcpy(copy, at, pageLeft);
    MarkupBlock marks = LowerAndMarkWhole(copy);
    const size_t size = pageLeft < kMarkupBlockBytes ? pageLeft : kMarkupBlockBytes;
    std::memcpy(at, copy, size);
    if (size < kMarkupBlockBytes) marks.nonBlank &= (uint64_t{1} << size) - 1;
    return marks;
}

}  // namespace markup_blocks
