// How page text becomes comparable item text.
#pragma once

#include <cstddef>
#include <cstdint>

// The normal form of an item: its line breaks removed, a few entities decoded and the
// Windows-1252 capital U umlaut turned into "U", in a fixed order (so "&amp;lt;" ends as
// "<"). Writes the normal form of the `size` bytes at `from` to `to`, and returns its length,
// which is never more than `size`. `to` may be `from`, or lie before it in the same
// buffer: nothing is written ahead of what was read.
size_t NormaliseInto(char* to, const char* from, size_t size);
// The same for at most 64 bytes whose line feeds, carriage returns, '&' and 0xdc are
// known: they are the set bits of `marks` (bit i for byte i), and `lineBreaks` tells
// whether any of them is a line break. With `room`, 32 bytes may be read at any of the
// `size` bytes, and `to` lies at least 32 bytes before `from`, so that 32 bytes written
// at any place of the result overwrite nothing still to be read.
size_t NormaliseMarkedInto(char* to, const char* from, size_t size, uint64_t marks, bool lineBreaks,
                           bool room = false);
