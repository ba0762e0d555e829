// A page's bytes 64 at a time, lowered in place and marked as bits, so that comparing a
// page of many megabytes looks at each byte once with a few vector steps and then works
// on the marks, instead of asking for one byte after the other.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Every vector step reads 16 bytes from each of three places: the byte, the one behind
// it and the one behind that.
constexpr size_t kReadBytes = kMarkupBlockBytes + 2;

#if defined(__SSE2__)
struct Marks16 {
    uint64_t tagEnds, tagStarts, blank, notable, normaliseMarks;
};

inline __m128i Bytes(char c) { return _mm_set1_epi8(c); }

[[gnu::always_inline]] inline Marks16 LowerAndMark16(char* at) {
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i next =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1)), Bytes(0x20));
    const __m128i after =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2)), Bytes(0x20));

    // 'A' to 'Z' moved to the lowest 26 signed byte values, where one compare finds them.
    const __m128i shifted = _mm_add_epi8(raw, Bytes(static_cast<char>(0x80 - 'A')));
    const __m128i upper = _mm_cmplt_epi8(shifted, Bytes(static_cast<char>(-128 + 26)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                     _mm_or_si128(raw, _mm_and_si128(upper, Bytes(0x20))));

    const __m128i lt = _mm_cmpeq_epi8(raw, Bytes('<'));
    // Tab to CR are 9 to 13: subtracted by 9 they are the bytes no greater than 4.
    const __m128i fromTab = _mm_sub_epi8(raw, Bytes('\t'));
    const __m128i blank =
        _mm_or_si128(_mm_cmpeq_epi8(raw, Bytes(' ')),
                     _mm_cmpeq_epi8(_mm_min_epu8(fromTab, Bytes('\r' - '\t')), fromTab));
    // With the 0x20 bit set, a capital is its small letter; '!' and '/' have it already
    // (and take 0x01 and 0x0f with them, which only cost a closer look).
    const __m128i opens = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(next, Bytes('s')), _mm_cmpeq_epi8(next, Bytes('n'))),
        _mm_or_si128(
            _mm_cmpeq_epi8(next, Bytes('!')),
            _mm_and_si128(_mm_cmpeq_epi8(next, Bytes('/')), _mm_cmpeq_epi8(after, Bytes('f')))));
    const __m128i normaliseMarks = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(raw, Bytes('\n')), _mm_cmpeq_epi8(raw, Bytes('\r'))),
        _mm_or_si128(_mm_cmpeq_epi8(raw, Bytes('&')), _mm_cmpeq_epi8(raw, Bytes('\xdc'))));
    auto bits = [](__m128i marks) {
        return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(marks)));
    };
    return {bits(_mm_cmpeq_epi8(raw, Bytes('>'))), bits(lt), bits(blank),
            bits(_mm_and_si128(lt, opens)), bits(normaliseMarks)};
}

// A whole block with kReadBytes readable bytes at `at`.
[[gnu::always_inline]] inline MarkupBlock LowerAndMarkWhole(char* at) {
    const Marks16 m0 = LowerAndMark16(at);
    const Marks16 m1 = LowerAndMark16(at + 16);
    const Marks16 m2 = LowerAndMark16(at + 32);
    const Marks16 m3 = LowerAndMark16(at + 48);
    auto join = [](uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
        return a | b << 16 | c << 32 | d << 48;
    };
    MarkupBlock block;
    block.tagEnds = join(m0.tagEnds, m1.tagEnds, m2.tagEnds, m3.tagEnds);
    block.tagStarts = join(m0.tagStarts, m1.tagStarts, m2.tagStarts, m3.tagStarts);
    block.nonBlank = ~join(m0.blank, m1.blank, m2.blank, m3.blank);
    block.notable = join(m0.notable, m1.notable, m2.notable, m3.notable);
    block.normaliseMarks =
        join(m0.normaliseMarks, m1.normaliseMarks, m2.normaliseMarks, m3.normaliseMarks);
    return block;
}
#else
MarkupBlock LowerAndMarkWhole(char* at);
#endif

// The page's last bytes, fewer than kReadBytes.
MarkupBlock LowerAndMarkTail(char* at, size_t pageLeft);

}  // namespace markup_blocks

// Lowers 'A' to 'Z' among the block's bytes at `block` and marks them; `pageLeft` is
// how many bytes of the page begin there, and the block ends early where the page does.
// The two bytes behind the block are read for `notable` where the page has them.
[[gnu::always_inline]] inline MarkupBlock LowerAndMarkBlock(char* block, size_t pageLeft) {
    if (pageLeft >= markup_blocks::kReadBytes) return markup_blocks::LowerAndMarkWhole(block);
    return markup_blocks::LowerAndMarkTail(block, pageLeft);
}
