// The compare's steps over many bytes at once: pages run to many megabytes, and a loop
// that asks for one byte after the other, or calls the library for each, would spend most
// of a comparison there. One set of steps, built one of two ways: SSE2 vector steps
// (byte_scan_sse2.h) where the build asks for them (VARNWATCH_VECTOR_COMPARE) and the
// processor has them, plain C++ (byte_scan_plain.h) everywhere else. Both give the same
// answers; the compare's tests run on both.
#pragma once

#include "watch/byte_scan_plain.h"

#if defined(VARNWATCH_VECTOR_COMPARE) && defined(__SSE2__)
#include "watch/byte_scan_sse2.h"
#endif

namespace byte_scan {

#if defined(VARNWATCH_VECTOR_COMPARE) && defined(__SSE2__)
namespace steps = sse2;
#else
namespace steps = plain;
#endif

// Whether the `size` bytes at `a` and at `b` are the same.
using steps::SameBytes;
// One bit for each of the 64 bytes at `at` that is one of `kBytes`, bit i for byte i:
// template <unsigned char... kBytes> uint64_t Matches64(const char* at).
using steps::Matches64;
// 'A' to 'Z' lowered among the 64 bytes at `at`, and the bytes marked (block_marks.h);
// markup_blocks::kReadBytes bytes must be readable there:
// MarkupBlock LowerAndMarkWhole(char* at).
using steps::LowerAndMarkWhole;

}  // namespace byte_scan

// The first byte in [at, end) that is one of `kBytes`, or `end`:
// template <unsigned char... kBytes> const char* FindFirstOf(const char* at, const char* end).
using byte_scan::steps::FindFirstOf;
// How many bytes of [at, end) are one of `kBytes`:
// template <unsigned char... kBytes> size_t CountOf(const char* at, const char* end).
using byte_scan::steps::CountOf;
