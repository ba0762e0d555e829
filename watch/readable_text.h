// Item text made readable for showing it; never for storing or comparing.
#pragma once

#include <string>
#include <string_view>

// Turns item bytes into UTF-8 a person can read, in one pass from left to right:
// - a valid UTF-8 sequence stays as it is; every other byte (a page in Windows-1252 or
//   ISO-8859-1, or a broken sequence) is read as Windows-1252, whose five unassigned
//   bytes become U+FFFD;
// - a character reference ("&eacute;", "&#8364;", "&#x20ac;") becomes its character;
//   numbers 128 to 159 mean what those bytes mean in Windows-1252, as browsers read
//   them. A reference without its ';', with an unknown name or with a number that is no
//   character (0, a surrogate, above U+10FFFF) stays as written.
// Text that has been decoded is not looked at again: "&amp;lt;" becomes "&lt;".
std::string ReadableText(std::string_view bytes);

// The first `max_characters` characters of ReadableText(bytes), decoding no more of the
// bytes than those take; `cut` tells whether any text was left out.
struct ReadablePrefix {
    std::string text;
    bool cut = false;
};
ReadablePrefix ReadableTextPrefix(std::string_view bytes, size_t max_characters);

// The length of the well-formed UTF-8 sequence at the start of `text` (1 to 4 bytes), or
// 0 when none starts there: every code point from U+0000 to U+10FFFF except the
// surrogates, each in its shortest form only.
size_t Utf8SequenceLength(std::string_view text);
