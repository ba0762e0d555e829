#include "watch/readable_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "watch/html_entities.h"

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

// What Windows-1252 makes of the bytes 0x80 to 0x9F; the five it leaves unassigned hold 0.
// Every byte from 0xA0 up means the code point of the same number.
constexpr char32_t kWindows1252C1[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        const char bytes[] = {static_cast<char>(0xC0 | (code_point >> 6)),
                              static_cast<char>(0x80 | (code_point & 0x3F))};
        out.append(bytes, sizeof bytes);
    } else if (code_point < 0x10000) {
        const char bytes[] = {static_cast<char>(0xE0 | (code_point >> 12)),
                              static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (code_point & 0x3F))};
        out.append(bytes, sizeof bytes);
    } else {
        const char bytes[] = {static_cast<char>(0xF0 | (code_point >> 18)),
                              static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)),
                              static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (code_point & 0x3F))};
        out.append(bytes, sizeof bytes);
    }
}

char32_t Windows1252(uint8_t byte) {
    if (byte < 0x80 || byte >= 0xA0) return byte;
    const char32_t code_point = kWindows1252C1[byte - 0x80];
    return code_point != 0 ? code_point : kReplacementCharacter;
}

bool InRange(uint8_t byte, uint8_t low, uint8_t high) { return byte >= low && byte <= high; }

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlphanumeric(char c) {
    return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The value of `c` as a digit in `base` (10 or 16), or -1 when it is none.
int DigitValue(char c, int base) {
    if (IsAsciiDigit(c)) return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A character reference read at the start of some text: its character and how many
// bytes it took, '&' and ';' included.
struct Reference {
    char32_t code_point;
    size_t length;
};

// "&#" digits ";" or "&#x" hex digits ";" at the start of `text`.
std::optional<Reference> ReadNumericReference(std::string_view text) {
    const bool hex = text.size() > 2 && (text[2] == 'x' || text[2] == 'X');
    const int base = hex ? 16 : 10;
    size_t at = hex ? 3 : 2;
    const size_t first_digit = at;
    char32_t value = 0;
    for (; at < text.size(); ++at) {
        const int digit = DigitValue(text[at], base);
        if (digit < 0) break;
        // Staying just above the last code point is enough to know the number is too big.
        value = std::min<char32_t>(value * base + digit, kLastCodePoint + 1);
    }
    if (at == first_digit || at == text.size() || text[at] != ';') return std::nullopt;
    if (value == 0 || value > kLastCodePoint || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    if (value >= 0x80 && value < 0xA0) {
        // Pages write these numbers meaning Windows-1252; the five bytes it leaves
        // unassigned keep their own number, as in a browser.
        const char32_t meant = kWindows1252C1[value - 0x80];
        if (meant != 0) value = meant;
    }
    return Reference{value, at + 1};
}

// "&" name ";" at the start of `text`.
std::optional<Reference> ReadNamedReference(std::string_view text) {
    size_t at = 1;
    while (at < text.size() && at <= kLongestEntityName && IsAsciiAlphanumeric(text[at])) ++at;
    if (at == text.size() || text[at] != ';') return std::nullopt;
    const std::optional<char32_t> code_point = NamedCharacterReference(text.substr(1, at - 1));
    if (!code_point) return std::nullopt;
    return Reference{*code_point, at + 1};
}

// The reference at the start of `text`, which begins with '&'.
std::optional<Reference> ReadReference(std::string_view text) {
    if (text.size() > 1 && text[1] == '#') return ReadNumericReference(text);
    return ReadNamedReference(text);
}

// Neither the start of a reference nor part of a multi-byte character: copied as it is.
bool IsPlain(char c) { return static_cast<uint8_t>(c) < 0x80 && c != '&'; }

// Where the plain bytes starting at `from` end. Most items are plain throughout, so eight
// bytes are tested at once: no byte has its high bit set and none is '&' (a zero byte
// in word ^ "&&&&&&&&" is found by the usual borrow test).
size_t PlainEnd(std::string_view text, size_t from) {
    constexpr uint64_t kOnes = 0x0101010101010101, kHighBits = 0x8080808080808080;
    constexpr uint64_t kAmpersands = kOnes * '&';
    size_t at = from;
    for (; at + 8 <= text.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        const uint64_t not_ampersand = word ^ kAmpersands;
        const uint64_t has_ampersand = (not_ampersand - kOnes) & ~not_ampersand & kHighBits;
        if ((word & kHighBits) != 0 || has_ampersand != 0) break;
    }
    while (at < text.size() && IsPlain(text[at])) ++at;
    return at;
}

}  // namespace

// The ranges of the second byte shut out overlong forms (E0 80.., F0 80..), surrogates
// (ED A0..) and code points above U+10FFFF (F4 90..); leads C0, C1 and F5 to FF, and with
// them every 5- and 6-byte form, start no sequence at all.
size_t Utf8SequenceLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length;
    uint8_t second_low = 0x80, second_high = 0xBF;
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0) second_low = 0xA0;
        if (lead == 0xED) second_high = 0x9F;
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0) second_low = 0x90;
        if (lead == 0xF4) second_high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || !InRange(byte(1), second_low, second_high)) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (!InRange(byte(i), 0x80, 0xBF)) return 0;
    }
    return length;
}

ReadablePrefix ReadableTextPrefix(std::string_view bytes, size_t max_characters) {
    ReadablePrefix prefix;
    std::string& out = prefix.text;
    // Every character takes at least one byte.
    out.reserve(std::min(bytes.size(), max_characters));
    size_t characters = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        if (characters == max_characters) {
            prefix.cut = true;
            break;
        }
        // Plain bytes are one character each: look no further than the room left.
        const size_t room = max_characters - characters;
        const size_t plain_end =
            PlainEnd(bytes.substr(0, room < bytes.size() - at ? at + room : bytes.size()), at);
        out.append(bytes.data() + at, plain_end - at);
        characters += plain_end - at;
        at = plain_end;
        if (at == bytes.size() || characters == max_characters) continue;

        const std::string_view rest = bytes.substr(at);
        if (rest[0] == '&') {
            if (const std::optional<Reference> reference = ReadReference(rest)) {
                AppendUtf8(out, reference->code_point);
                at += reference->length;
            } else {
                out += '&';
                ++at;
            }
        } else if (const size_t length = Utf8SequenceLength(rest); length != 0) {
            out.append(rest.data(), length);
            at += length;
        } else {
            AppendUtf8(out, Windows1252(static_cast<uint8_t>(rest[0])));
            ++at;
        }
        ++characters;
    }
    return prefix;
}

std::string ReadableText(std::string_view bytes) {
    return std::move(ReadableTextPrefix(bytes, std::numeric_limits<size_t>::max()).text);
}
