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
