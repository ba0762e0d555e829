#include "watch/wide_text.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Writes characters as UTF-8 where `out` points.
struct Writer {
    char* out;

    void operator()(char32_t c) {
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
};

// Counts the bytes the characters take in UTF-8.
struct Counter {
    size_t bytes = 0;

    void operator()(char32_t c) { bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }
};

// The unit of `Width` bytes at `at`, in the byte order given. The order is fixed when
// the code is made: the reading is then a few loads and shifts a unit.
template <size_t Width, bool BigEndian>
char32_t UnitAt(const unsigned char* at) {
    char32_t unit = 0;
    for (size_t i = 0; i < Width; ++i) unit = unit << 8 | at[BigEndian ? i : Width - 1 - i];
    return unit;
}

// Hands each character of `bytes` to `put`.
template <bool BigEndian, typename Put>
void ReadUtf16(std::string_view bytes, Put& put) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t units = bytes.size() / 2;
    for (size_t i = 0; i < units; ++i) {
        const char32_t unit = UnitAt<2, BigEndian>(in + 2 * i);
        if (IsHighSurrogate(unit) && i + 1 < units) {
            const char32_t next = UnitAt<2, BigEndian>(in + 2 * i + 2);
            if (IsLowSurrogate(next)) {
                put(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        // A surrogate not in a pair stands for nothing; the unit after it is read anew.
        put(IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
    }
    if (bytes.size() % 2 != 0) put(kReplacement);
}

template <bool BigEndian, typename Put>
void ReadUtf32(std::string_view bytes, Put& put) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t units = bytes.size() / 4;
    for (size_t i = 0; i < units; ++i) {
        const char32_t unit = UnitAt<4, BigEndian>(in + 4 * i);
        const bool character = unit <= 0x10FFFF && !IsHighSurrogate(unit) && !IsLowSurrogate(unit);
        put(character ? unit : kReplacement);
    }
    if (bytes.size() % 4 != 0) put(kReplacement);
}

template <typename Put>
void Read(std::string_view bytes, WideEncoding encoding, Put& put) {
    switch (encoding) {
        case WideEncoding::utf16le:
            return ReadUtf16<false>(bytes, put);
        case WideEncoding::utf16be:
            return ReadUtf16<true>(bytes, put);
        case WideEncoding::utf32le:
            return ReadUtf32<false>(bytes, put);
        case WideEncoding::utf32be:
            break;
    }
    ReadUtf32<true>(bytes, put);
}

}  // namespace

std::string WideToUtf8(std::string_view bytes, WideEncoding encoding) {
    // Read twice, to count and to write: a text made the size it takes holds no memory
    // it does not use while it is compared, and grows no copy on the way.
    Counter counter;
    Read(bytes, encoding, counter);
    std::string text(counter.bytes, '\0');
    Writer writer{text.data()};
    Read(bytes, encoding, writer);
    return text;
}
