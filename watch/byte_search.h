// Finding a few byte values in text eight bytes at a time. Pages run to many megabytes,
// and a loop that asks for one byte after the other, or calls the library for each,
// spends most of a comparison here.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace byte_search {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kLowBits = 0x7f7f7f7f7f7f7f7full;

inline uint64_t Load(const char* at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

inline uint32_t Load32(const char* at) {
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Whether the `size` bytes at `a` and at `b` are the same. Items and lines are mostly a
// few words long: up to 16 bytes are compared as two words that may overlap, and up to
// 32 as two vectors, without a call of the library.
inline bool SameBytes(const char* a, const char* b, size_t size) {
#if defined(__SSE2__)
    if (size > 16 && size <= 32) {
        auto differ = [](const char* x, const char* y) {
            const __m128i same =
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(y)));
            return _mm_movemask_epi8(same) != 0xffff;
        };
        return !differ(a, b) && !differ(a + size - 16, b + size - 16);
    }
#endif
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

// The high bit of every byte of `word` that is zero, and no other bit. No carry crosses
// from one byte into the next, so every mark is sure, in either byte order.
inline uint64_t ZeroBytes(uint64_t word) {
    return ~(((word & kLowBits) + kLowBits) | word | kLowBits);
}

template <unsigned char... kBytes>
uint64_t Matches(uint64_t word) {
    return (ZeroBytes(word ^ (kOnes * kBytes)) | ...);
}

#if defined(__SSE2__)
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
#else
template <unsigned char... kBytes>
uint64_t Matches64(const char* at) {
    uint64_t bits = 0;
    for (unsigned i = 0; i < 64; ++i) {
        const auto c = static_cast<unsigned char>(at[i]);
        if (((c == kBytes) || ...)) bits |= uint64_t{1} << i;
    }
    return bits;
}
#endif

// The byte offset of the first marked byte in memory order.
inline unsigned FirstMarked(uint64_t marks) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<unsigned>(std::countr_zero(marks)) / 8;
    } else {
        return static_cast<unsigned>(std::countl_zero(marks)) / 8;
    }
}

}  // namespace byte_search

// The first byte in [at, end) that is one of `kBytes`, or `end`. What the steps of 16 or
// 8 bytes leave over is looked at in one more step that ends at `end` and so overlaps
// bytes that matched nothing: most texts searched are short (an item, a stored line),
// and a loop over their last bytes one by one would cost more than the steps.
template <unsigned char... kBytes>
const char* FindFirstOf(const char* at, const char* end) {
#if defined(__SSE2__)
    if (end - at >= 16) {
        for (; end - at >= 16; at += 16) {
            const unsigned marks = byte_search::Matches16<kBytes...>(at);
            if (marks != 0) return at + std::countr_zero(marks);
        }
        if (at == end) return end;
        const unsigned marks = byte_search::Matches16<kBytes...>(end - 16);
        return marks != 0 ? end - 16 + std::countr_zero(marks) : end;
    }
    if (end - at >= 4) return byte_search::FindFirstOfShort<kBytes...>(at, end);
#endif
    if (end - at >= 8) {
        for (; end - at >= 8; at += 8) {
            const uint64_t marks = byte_search::Matches<kBytes...>(byte_search::Load(at));
            if (marks != 0) return at + byte_search::FirstMarked(marks);
        }
        if (at == end) return end;
        const uint64_t marks = byte_search::Matches<kBytes...>(byte_search::Load(end - 8));
        return marks != 0 ? end - 8 + byte_search::FirstMarked(marks) : end;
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
#if defined(__SSE2__)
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
#endif
    for (; end - at >= 8; at += 8) {
        count += static_cast<size_t>(
            std::popcount(byte_search::Matches<kBytes...>(byte_search::Load(at))));
    }
    for (; at < end; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        count += ((c == kBytes) || ...) ? 1 : 0;
    }
    return count;
}
