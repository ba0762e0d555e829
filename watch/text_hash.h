// A short, fixed-size name for any bytes, where the bytes themselves cannot stand: too
// long for a file name, or not to be written down at all.
#pragma once

#include <string>

// 32 lower-case hex digits: 128 bits from two differently seeded 64-bit FNV-1a hashes,
// plenty to keep apart the addresses of any list. Not made to withstand someone who
// wants two texts to collide.
std::string HashText(const std::string& bytes);
