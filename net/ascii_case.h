// Letter case as the program knows it: 'A' to 'Z' and 'a' to 'z', nothing else. Page text,
// host names and tag names are bytes of no known encoding, so a byte above 127 is never a
// letter here, whatever the locale says (std::tolower would lower 0xC4 in a Latin-1
// locale, and 'I' to a dotless i in a Turkish one).
#pragma once

// 'A' to 'Z' lowered; every other byte as it is.
constexpr char LowerAsciiLetter(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
