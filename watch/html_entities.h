// Named character references, for showing item text readably.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The longest name NamedCharacterReference knows ("thetasym"); a reference whose name
// is longer is none of them.
constexpr size_t kLongestEntityName = 8;

// The code point of the named reference `name` (written without '&' and ';'): the whole
// HTML 4 set (Latin-1, symbols and Greek, special) and "apos". Names are case-sensitive,
// as in HTML: "Auml" is U+00C4, "auml" U+00E4, "AUML" nothing.
std::optional<char32_t> NamedCharacterReference(std::string_view name);
