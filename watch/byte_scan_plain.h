// The compare's steps over many bytes in plain C++, eight bytes at a time in a 64-bit
// word: what every processor runs where the vector steps (byte_scan_sse2.h) are not
// built, and what those use for the few bytes left over. Take them through byte_scan.h.
//
// A word holds the byte at `at + i` in its bits 8i to 8i+7 on every machine (Load): the
// first byte in memory is the lowest in the word whatever the processor's byte order, so
// nothing here depends on it. Where that order is the machine's own, the compiler makes
// one load or store of the byte-wise steps.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "watch/block_marks.h"

namespace byte_scan {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kLowBits = 0x7f7f7f7f7f7f7f7full;

inline uint64_t Load(const char* at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    return uint64_t{bytes[0]} | uint64_t{bytes[1]} << 8 | uint64_t{bytes[2]} << 16 |
           uint64_t{bytes[3]} << 24 | uint64_t{bytes[4]} << 32 | uint64_t{bytes[5]} << 40 |
           uint64_t{bytes[6]} << 48 | uint64_t{bytes[7]} << 56;
}

inline uint32_t Load32(const char* at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

inline void Store(char* at, uint64_t word) {
    auto* bytes = reinterpret_cast<unsigned char*>(at);
    bytes[0] = static_cast<unsigned char>(word);
    bytes[1] = static_cast<unsigned char>(word >> 8);
    bytes[2] = static_cast<unsigned char>(word >> 16);
    bytes[3] = static_cast<unsigned char>(word >> 24);
    bytes[4] = static_cast<unsigned char>(word >> 32);
    bytes[5] = static_cast<unsigned char>(word >> 40);
    bytes[6] = static_cast<unsigned char>(word >> 48);
    bytes[7] = static_cast<unsigned char>(word >> 56);
}

// The high bit of every byte of `word` that is zero, and no other bit. No carry crosses
// from one byte into the next, so every mark is sure.
inline uint64_t ZeroBytes(uint64_t word) {
    return ~(((word & kLowBits) + kLowBits) | word | kLowBits);
}

template <unsigned char... kBytes>
uint64_t Matches(uint64_t word) {
    return (ZeroBytes(word ^ (kOnes * kBytes)) | ...);
}

// The high bit of every byte of `word` from `kFirst` to `kLast`, both below 0x80. As in
// ZeroBytes, each byte's sums stay within it.
template <unsigned char kFirst, unsigned char kLast>
uint64_t InRange(uint64_t word) {
    static_assert(kFirst <= kLast && kLast < 0x80);
    const uint64_t low = word & kLowBits;
    const uint64_t fromFirst = low + kOnes * (0x80 - kFirst);
    const uint64_t pastLast = low + kOnes * (0x80 - kLast - 1);
    return fromFirst & ~pastLast & ~word & ~kLowBits;
}

// The byte offset of the first marked byte.
inline unsigned FirstMarked(uint64_t marks) {
    return static_cast<unsigned>(std::countr_zero(marks)) / 8;
}

// Marks of the kind above, the high bits of bytes, as eight bits: bit i for byte i. Each
// high bit is multiplied to a place of its own in the top byte, and no two products meet.
inline uint64_t MarkBits(uint64_t marks) { return (marks * 0x0002040810204081ull) >> 56; }

namespace plain {

// Whether the `size` bytes at `a` and at `b` are the same. Items and lines are mostly a
// few words long: up to 16 bytes are compared as two words that may overlap, without a
// call of the library. Always inline: it stands in the compare's loop over the items.
[[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b, size_t size) {
    if (size > 16) return std::memcmp(a, b, size) == 0;
    if (size >= 8) return ((Load(a) ^ Load(b)) | (Load(a + size - 8) ^ Load(b + size - 8))) == 0;
    if (size >= 4) {
        return ((Load32(a) ^ Load32(b)) | (Load32(a + size - 4) ^ Load32(b + size - 4))) == 0;
    }
    for (size_t i = 0; i < size; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// One bit for each of the 64 bytes at `at` that is one of `kBytes`, bit i for byte i.
template <unsigned char... kBytes>
uint64_t Matches64(const char* at) {
    uint64_t bits = 0;
    for (unsigned i = 0; i < 64; i += 8) bits |= MarkBits(Matches<kBytes...>(Load(at + i))) << i;
    return bits;
}

// The first byte in [at, end) that is one of `kBytes`, or `end`. What the steps of 8
// bytes leave over is looked at in one more step that ends at `end` and so overlaps
// bytes that matched nothing: most texts searched are short (an item, a stored line),
// and a loop over their last bytes one by one would cost more than the step.
template <unsigned char... kBytes>
const char* FindFirstOf(const char* at, const char* end) {
    if (end - at >= 8) {
        for (; end - at >= 8; at += 8) {
            const uint64_t marks = Matches<kBytes...>(Load(at));
            if (marks != 0) return at + FirstMarked(marks);
        }
        if (at == end) return end;
        const uint64_t marks = Matches<kBytes...>(Load(end - 8));
        return marks != 0 ? end - 8 + FirstMarked(marks) : end;
    }
    for (; at < end; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        if (((c == kBytes) || ...)) return at;
    }
    return end;
}

// How many bytes of [at, end) are one of `kBytes`.
template <unsigned char... kBytes>
size_t CountOf(const char* at, const char* end) {
    size_t count = 0;
    for (; end - at >= 8; at += 8) {
        count += static_cast<size_t>(std::popcount(Matches<kBytes...>(Load(at))));
    }
    for (; at < end; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        count += ((c == kBytes) || ...) ? 1 : 0;
    }
    return count;
}

// Lowers 'A' to 'Z' among the 64 bytes at `at` and marks them (block_marks.h);
// markup_blocks::kReadBytes bytes must be readable there.
[[gnu::always_inline]] inline MarkupBlock LowerAndMarkWhole(char* at) {
    MarkupBlock block;
    uint64_t blank = 0;
    for (unsigned i = 0; i < kMarkupBlockBytes; i += 8) {
        const uint64_t word = Load(at + i);
        // With the 0x20 bit set, a capital is its small letter; '!' and '/' have it
        // already (and take 0x01 and 0x0f with them, which only cost a closer look).
        const uint64_t next = Load(at + i + 1) | kOnes * 0x20;
        const uint64_t after = Load(at + i + 2) | kOnes * 0x20;
        const uint64_t lt = Matches<'<'>(word);
        const uint64_t opens =
            Matches<'s', 'n', '!'>(next) | (Matches<'/'>(next) & Matches<'f'>(after));
        block.tagEnds |= MarkBits(Matches<'>'>(word)) << i;
        block.tagStarts |= MarkBits(lt) << i;
        block.notable |= MarkBits(lt & opens) << i;
        blank |= MarkBits(Matches<' '>(word) | InRange<'\t', '\r'>(word)) << i;
        block.normaliseMarks |= MarkBits(Matches<'\n', '\r', '&', 0xdc>(word)) << i;
        // 0x80 >> 2 is the bit between a capital and its small letter.
        Store(at + i, word | InRange<'A', 'Z'>(word) >> 2);
    }
    block.nonBlank = ~blank;
    return block;
}

}  // namespace plain
}  // namespace byte_scan
