// Text in UTF-16 or UTF-32 turned into UTF-8, the form in which such a page is cut into
// items and stored.
#pragma once

#include <string>
#include <string_view>

enum class WideEncoding { utf16le, utf16be, utf32le, utf32be };

// `bytes` (without a byte order mark) read in `encoding`, as UTF-8. Whatever is no
// character there becomes U+FFFD: a lone or reversed surrogate, a value above U+10FFFF
// or a surrogate in UTF-32, and bytes left over at the end. So any bytes at all give
// valid UTF-8; a zero character stays a zero byte.
std::string WideToUtf8(std::string_view bytes, WideEncoding encoding);
