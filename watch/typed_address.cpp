#include "watch/typed_address.h"

#include <array>

#include "watch/line_file.h"

namespace {

// In UTF-8: Unicode's white space beyond ASCII's, the zero width space and the byte
// order mark.
constexpr std::array<std::string_view, 20> kWideBlanks = {
    "\xC2\x85",      // next line
    "\xC2\xA0",      // no-break space
    "\xE1\x9A\x80",  // ogham space mark
    "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84",
    "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89",
    "\xE2\x80\x8A",  // the typographic spaces, en quad to hair space
    "\xE2\x80\x8B",  // zero width space
    "\xE2\x80\xA8",  // line separator
    "\xE2\x80\xA9",  // paragraph separator
    "\xE2\x80\xAF",  // narrow no-break space
    "\xE2\x81\x9F",  // medium mathematical space
    "\xE3\x80\x80",  // ideographic space
};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsAsciiBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// How many bytes of white space `text` begins with (or, with `atEnd`, ends with), one
// character's worth.
size_t BlankAt(std::string_view text, bool atEnd) {
    if (text.empty()) return 0;
    if (IsAsciiBlank(atEnd ? text.back() : text.front())) return 1;
    const auto matches = [&](std::string_view blank) {
        return atEnd ? text.ends_with(blank) : text.starts_with(blank);
    };
    for (const std::string_view blank : kWideBlanks) {
        if (matches(blank)) return blank.size();
    }
    return matches(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

std::string_view Trimmed(std::string_view line) {
    while (const size_t n = BlankAt(line, false)) line.remove_prefix(n);
    while (const size_t n = BlankAt(line, true)) line.remove_suffix(n);
    return line;
}

}  // namespace

std::vector<std::string> AddressesOfTypedText(std::string_view text) {
    std::vector<std::string> addresses;
    for (const std::string_view line : SplitLineViews(text)) {
        const std::string_view address = Trimmed(line);
        if (!address.empty()) addresses.emplace_back(address);
    }
    return addresses;
}
