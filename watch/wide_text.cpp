#include "watch/wide_text.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The unit of `width` bytes at `at`, in the byte order given.
char32_t UnitAt(std::string_view bytes, size_t at, size_t width, bool bigEndian) {
    char32_t unit = 0;
    for (size_t i = 0; i < width; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : width - 1 - i)]);
        unit = unit << 8 | byte;
    }
    return unit;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    // Two bytes become at most three, a pair of four bytes four.
    out.reserve(bytes.size() / 2 * 3 + 3);
    const size_t units = bytes.size() / 2;
    for (size_t i = 0; i < units; ++i) {
        const char32_t unit = UnitAt(bytes, 2 * i, 2, bigEndian);
        if (IsHighSurrogate(unit) && i + 1 < units) {
            const char32_t next = UnitAt(bytes, 2 * i + 2, 2, bigEndian);
            if (IsLowSurrogate(next)) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        // A surrogate not in a pair stands for nothing; the unit after it is read anew.
        AppendUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
    }
    if (bytes.size() % 2 != 0) AppendUtf8(out, kReplacement);
    return out;
}

std::string Utf32ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() + 3);
    const size_t units = bytes.size() / 4;
    for (size_t i = 0; i < units; ++i) {
        const char32_t unit = UnitAt(bytes, 4 * i, 4, bigEndian);
        const bool character = unit <= 0x10FFFF && !IsHighSurrogate(unit) && !IsLowSurrogate(unit);
        AppendUtf8(out, character ? unit : kReplacement);
    }
    if (bytes.size() % 4 != 0) AppendUtf8(out, kReplacement);
    return out;
}

}  // namespace

std::string WideToUtf8(std::string_view bytes, WideEncoding encoding) {
    switch (encoding) {
        case WideEncoding::utf16le:
            return Utf16ToUtf8(bytes, false);
        case WideEncoding::utf16be:
            return Utf16ToUtf8(bytes, true);
        case WideEncoding::utf32le:
            return Utf32ToUtf8(bytes, false);
        case WideEncoding::utf32be:
            break;
    }
    return Utf32ToUtf8(bytes, true);
}
