/*
 * Turns a downloaded answer into the text the compare reads. Binary media types are refused, and
 * WideEncodingOf decides whether the body is UTF-16 or UTF-32, first by byte order mark and then
 * by charset label together with a zero byte. A wide body is converted to UTF-8 past its mark, its
 * raw bytes are released, and it is refused when the result exceeds kMaxPageBytes. Any text is
 * then cut at its first zero byte, and endedAtZero records that cut.
 */
#include "watch/page_text.h"

#include <array>
#include <cstring>

#include "net/download_limits.h"
#include "watch/content_type.h"
#include "watch/wide_text.h"

namespace {

struct ByteOrderMark {
    std::string_view bytes;
    WideEncoding encoding;
};

// UTF-32's marks first: the little-endian one begins like UTF-16's.
constexpr std::array<ByteOrderMark, 4> kByteOrderMarks = {{
    {std::string_view("\xff\xfe\0\0", 4), WideEncoding::utf32le},
    {std::string_view("\0\0\xfe\xff", 4), WideEncoding::utf32be},
    {"\xff\xfe", WideEncoding::utf16le},
    {"\xfe\xff", WideEncoding::utf16be},
}};

// byteOrderGiven is true where the name itself fixes the byte order; otherwise GuessedByteOrder
// picks it from the first zero byte.
struct Label {
    std::string_view name;
    WideEncoding encoding;
    bool byteOrderGiven;
};

// The charset labels browsers read as UTF-16, and those of UTF-32.
constexpr std::array<Label, 13> kWideLabels = {{
    {"utf-16", WideEncoding::utf16le, false},
    {"utf-16le", WideEncoding::utf16le, true},
    {"utf-16be", WideEncoding::utf16be, true},
    {"unicode", WideEncoding::utf16le, false},
    {"unicodefeff", WideEncoding::utf16le, true},
    {"unicodefffe", WideEncoding::utf16be, true},
    {"csunicode", WideEncoding::utf16le, false},
    {"ucs-2", WideEncoding::utf16le, false},
    {"iso-10646-ucs-2", WideEncoding::utf16le, false},
    {"utf-32", WideEncoding::utf32le, false},
    {"utf-32le", WideEncoding::utf32le, true},
    {"utf-32be", WideEncoding::utf32be, true},
    {"ucs-4", WideEncoding::utf32le, false},
}};

// Markup is ASCII, so in a page without a byte order the first zero byte tells it: in
// big-endian order it stands first in its unit.
WideEncoding GuessedByteOrder(WideEncoding encoding, size_t firstZero) {
    // Example: "<" in UTF-16BE is 00 3C, first zero at offset 0 (even, big-endian), while
    // little-endian 3C 00 puts it at 1. In UTF-32BE, 00 00 00 3C puts it at 0, a multiple of 4.
    if (encoding == WideEncoding::utf16le && firstZero % 2 == 0) return WideEncoding::utf16be;
    if (encoding == WideEncoding::utf32le && firstZero % 4 == 0) return WideEncoding::utf32be;
    return encoding;
}

struct Wide {
    WideEncoding encoding;
    size_t markBytes = 0;
};

std::optional<Wide> WideEncodingOf(std::string_view body, std::string_view charset,
                                   size_t firstZero) {
    // The match is exact. Each name appears once in the table, so at most one label is found.
    const Label* label = nullptr;
    for (const Label& candidate : kWideLabels) {
        if (candidate.name == charset) label = &candidate;
    }
    const bool labelledUtf16 = label != nullptr && (label->encoding == WideEncoding::utf16le ||
                                                    label->encoding == WideEncoding::utf16be);
    // Marks are tried in table order, so a 4-byte mark wins over the 2-byte mark it begins with.
    for (const ByteOrderMark& mark : kByteOrderMarks) {
        if (!body.starts_with(mark.bytes)) continue;
        // A page labelled UTF-16 may begin with a zero character behind its mark.
        if (labelledUtf16 && mark.bytes.size() == 4) continue;
        return Wide{mark.encoding, mark.bytes.size()};
    }
    // Without a mark, a label counts only when the body holds a zero byte; nullopt leaves the body
    // as plain bytes.
    if (label == nullptr || firstZero == std::string_view::npos) return std::nullopt;
    // markBytes stays 0 here, since no mark is skipped.
    return Wide{label->byteOrderGiven ? label->encoding
                                      : GuessedByteOrder(label->encoding, firstZero)};
}

size_t FirstZero(std::string_view text) {
    // memchr searches the full size rather than stopping at a zero as a C string would.
    const void* zero = std::memchr(text.data(), '\0', text.size());
    return zero == nullptr ? std::string_view::npos
                           : static_cast<size_t>(static_cast<const char*>(zero) - text.data());
}

}  // namespace

PageText PageTextOf(std::string body, std::string_view contentType) {
    PageText page;
    const ContentType type = ParseContentType(contentType);
    if (IsBinaryMediaType(type.mediaType)) {
        page.failure = DownloadFailure::Reason::noReadableText;
        return page;
    }
    // Found on the raw bytes: WideEncodingOf needs it for the label case, and a body that stays as
    // bytes is cut here.
    size_t zero = FirstZero(body);
    if (const std::optional<Wide> wide = WideEncodingOf(body, type.charset, zero)) {
        std::string text =
            WideToUtf8(std::string_view(body).substr(wide->markBytes), wide->encoding);
        // The answer's memory goes before the compare needs its own.
        std::string().swap(body);
        // Checked after conversion because UTF-8 can be longer than the input: a UTF-16 unit for
        // U+0800 to U+FFFF takes 2 bytes but becomes 3.
        if (text.size() > kMaxPageBytes) {
            page.failure = DownloadFailure::Reason::tooLarge;
            return page;
        }
        body = std::move(text);
        // The raw zero offset means nothing in the converted text, so the search is done again.
        zero = FirstZero(body);
    }
    if (zero != std::string::npos) {
        // Drops the zero and everything after it.
        body.resize(zero);
        page.endedAtZero = true;
    }
    page.text = std::move(body);
    return page;
}
