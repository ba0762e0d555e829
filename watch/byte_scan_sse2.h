// The compare's steps over many bytes as SSE2 vector steps, 16 bytes at a time: what an
// x86 processor runs unless the build leaves them out (VARNWATCH_VECTOR_COMPARE). They
// do the work of the plain steps (byte_scan_plain.h) and hand them what is too short for
// a vector. Take them through byte_scan.h; no other file includes the intrinsics.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "watch/block_marks.h"
#include "watch/byte_scan_plain.h"

namespace byte_scan::sse2 {

// Whether the `size` bytes at `a` and at `b` are the same. Up to 32 bytes are compared as
// two vectors, without a call of the library; always inline, as the plain steps.
[[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b, size_t size) {
    if (size > 16 && size <= 32) {
        auto differ = [](const char* x, const char* y) {
            const __m128i same =
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(y)));
            return _mm_movemask_epi8(same) != 0xffff;
        };
        return !differ(a, b) && !differ(a + size - 16, b + size - 16);
    }
    return plain::SameBytes(a, b, size);
}

// One bit for each of the 16 bytes at `at` that is one of `kBytes`, bit i for byte i.
template <unsigned char... kBytes>
unsigned Matches16(__m128i bytes) {
    const __m128i marks = (_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(kBytes))) | ...);
    return static_cast<unsigned>(_mm_movemask_epi8(marks));
}

template <unsigned char... kBytes>
unsigned Matches16(const char* at) {
    return Matches16<kBytes...>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

// One bit for each of the 64 bytes at `at` that is one of `kBytes`, bit i for byte i.
template <unsigned char... kBytes>
uint64_t Matches64(const char* at) {
    uint64_t bits = 0;
    for (unsigned i = 0; i < 64; i += 16) bits |= uint64_t{Matches16<kBytes...>(at + i)} << i;
    return bits;
}

// The first byte of [at, end) that is one of `kBytes`, or `end`, for 4 to 16 bytes: the
// first and the last half of them (overlapping where fewer) in one vector.
template <unsigned char... kBytes>
const char* FindFirstOfShort(const char* at, const char* end) {
    const auto size = static_cast<unsigned>(end - at);
    const unsigned half = size >= 8 ? 8 : 4;
    __m128i bytes;
    if (half == 8) {
        bytes = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(end - 8)));
    } else {
        int32_t front, back;
        std::memcpy(&front, at, 4);
        std::memcpy(&back, end - 4, 4);
        bytes = _mm_unpacklo_epi32(_mm_cvtsi32_si128(front), _mm_cvtsi32_si128(back));
    }
    const unsigned marks = Matches16<kBytes...>(bytes);
    const unsigned halfBits = (1u << half) - 1;
    if ((marks & halfBits) != 0) return at + std::countr_zero(marks);
    const unsigned back = (marks >> half) & halfBits;
    return back != 0 ? end - half + std::countr_zero(back) : end;
}

// The first byte in [at, end) that is one of `kBytes`, or `end`. What the steps of 16
// bytes leave over is looked at in one more step that ends at `end` and so overlaps
// bytes that matched nothing: most texts searched are short (an item, a stored line),
// and a loop over their last bytes one by one would cost more than the steps.
template <unsigned char... kBytes>
const char* FindFirstOf(const char* at, const char* end) {
    if (end - at >= 16) {
        for (; end - at >= 16; at += 16) {
            const unsigned marks = Matches16<kBytes...>(at);
            if (marks != 0) return at + std::countr_zero(marks);
        }
        if (at == end) return end;
        const unsigned marks = Matches16<kBytes...>(end - 16);
        return marks != 0 ? end - 16 + std::countr_zero(marks) : end;
    }
    if (end - at >= 4) return FindFirstOfShort<kBytes...>(at, end);
    return plain::FindFirstOf<kBytes...>(at, end);
}

// How many bytes of [at, end) are one of `kBytes`.
template <unsigned char... kBytes>
size_t CountOf(const char* at, const char* end) {
    size_t count = 0;
    // Each vector step adds one to a byte counter for every byte found; the counters are
    // summed before any can pass 255.
    while (end - at >= 16) {
        __m128i counters = _mm_setzero_si128();
        for (unsigned steps = 0; steps < 255 && end - at >= 16; ++steps, at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i found =
                (_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(kBytes))) | ...);
            counters = _mm_sub_epi8(counters, found);
        }
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        count += static_cast<size_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
    return count + plain::CountOf<kBytes...>(at, end);
}

struct Marks16 {
    uint64_t tagEnds, tagStarts, blank, notable, normaliseMarks;
};

inline __m128i Bytes(char c) { return _mm_set1_epi8(c); }

// Every step reads 16 bytes from each of three places: the byte, the one behind it and
// the one behind that.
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

// Lowers 'A' to 'Z' among the 64 bytes at `at` and marks them (block_marks.h);
// markup_blocks::kReadBytes bytes must be readable there.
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

}  // namespace byte_scan::sse2
