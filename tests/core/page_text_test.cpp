// What the compare gets of an answer: the type and charset it says it has, UTF-16 and
// UTF-32 in UTF-8, and the answers that hold no text.
#include "watch/page_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "net/download_limits.h"
#include "watch/content_type.h"
#include "watch/readable_text.h"
#include "watch/wide_text.h"

using namespace std::string_literals;
using Reason = DownloadFailure::Reason;

namespace {

// `text` (UTF-8) in `encoding`, by the C library's own converter, so that the bytes the
// tests decode are not made by the code under test.
std::string Iconv(const std::string& text, const char* from, const char* to) {
    // iconv_open takes the target encoding first and the source second, and it gives (iconv_t)-1
    // when it has no such conversion.
    iconv_t converter = iconv_open(to, from);
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << from << " -> " << to;
    // Four output bytes for each input byte covers the widest case used here: one ASCII byte
    // becomes four bytes of UTF-32. The 8 spare bytes leave room beyond that.
    std::string out(text.size() * 4 + 8, '\0');
    // POSIX iconv takes a non-const char** for its input but only reads through it.
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outAt = out.data();
    size_t outLeft = out.size();
    // One call converts the whole text. It returns (size_t)-1 on an invalid or incomplete
    // sequence, or when the output is full.
    EXPECT_NE(iconv(converter, &in, &inLeft, &outAt, &outLeft), static_cast<size_t>(-1)) << text;
    iconv_close(converter);
    // outLeft is the room the converter did not fill, so cutting it off leaves only the converted
    // bytes.
    out.resize(out.size() - outLeft);
    return out;
}

// The encodings named with LE or BE get no byte order mark from iconv, so the tests that need a
// mark put it in front themselves.
std::string Utf16le(const std::string& utf8) { return Iconv(utf8, "UTF-8", "UTF-16LE"); }
std::string Utf16be(const std::string& utf8) { return Iconv(utf8, "UTF-8", "UTF-16BE"); }
std::string Utf32le(const std::string& utf8) { return Iconv(utf8, "UTF-8", "UTF-32LE"); }
std::string Utf32be(const std::string& utf8) { return Iconv(utf8, "UTF-8", "UTF-32BE"); }

// The text is walked one sequence at a time. A length of 0 from Utf8SequenceLength counts as
// invalid, and an empty text counts as valid.
bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const size_t length = Utf8SequenceLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

// These three bytes are what the decoder must put out for each unit of wide input that is no
// character.
const std::string kReplacement = "\xef\xbf\xbd";  // U+FFFD

}  // namespace

// The cases fix the rules. Type and charset come out in lower case, with spaces and quotes taken
// off. A charset with no value, or no '=', gives "". A ';' inside quotes does not start a new
// parameter. The charset is still read when the type before it is empty.
TEST(ContentType, TakesTheTypeAndCharsetApartInAnyCaseAndQuoting) {
    struct Case {
        const char* header;
        const char* mediaType;
        const char* charset;
    };
    const Case cases[] = {
        {"", "", ""},
        {"text/html", "text/html", ""},
        {"Text/HTML; Charset=UTF-16LE", "text/html", "utf-16le"},
        {"text/html;charset=\"utf-16\"", "text/html", "utf-16"},
        {" text/plain ; format=flowed ; charset = ISO-8859-1 ", "text/plain", "iso-8859-1"},
        {"text/html; charset=", "text/html", ""},
        {"text/html; charset", "text/html", ""},
        {"text/html; name=\"a;b\"", "text/html", ""},
        {";charset=utf-8", "", "utf-8"},
    };
    for (const Case& c : cases) {
        const ContentType type = ParseContentType(c.header);
        EXPECT_EQ(type.mediaType, c.mediaType) << c.header;
        EXPECT_EQ(type.charset, c.charset) << c.header;
    }
}

// The match is on the whole type. "application/pdfx" is text, and so is "image/svg+xml" despite
// its image/ prefix. An empty type is never binary.
TEST(ContentType, OnlyPlainlyBinaryTypesAreNoText) {
    const std::pair<const char*, bool> cases[] = {
        {"image/png", true},
        {"image/jpeg", true},
        {"audio/mpeg", true},
        {"video/mp4", true},
        {"font/woff2", true},
        {"application/pdf", true},
        {"application/zip", true},
        {"application/octet-stream", true},
        {"application/gzip", true},
        // Text, markup or nothing said: compared as today.
        {"image/svg+xml", false},
        {"text/html", false},
        {"text/plain", false},
        {"application/xhtml+xml", false},
        {"application/xml", false},
        {"application/json", false},
        {"application/javascript", false},
        {"application/pdfx", false},
        {"", false},
    };
    for (const auto& [type, binary] : cases) EXPECT_EQ(IsBinaryMediaType(type), binary) << type;
}

// Each text goes out through iconv and comes back through WideToUtf8. The "a\0b"s text keeps its
// zero byte, so the decoder must not stop at a zero character.
TEST(WideText, ReadsEachEncodingInEachByteOrder) {
    // ASCII, Latin-1, the euro sign, a character beyond the first 65,536 (a surrogate
    // pair in UTF-16), the highest character and a zero character.
    const std::string texts[] = {
        "",
        "<p>Preis</p>",
        "K\xc3\xb6ln-S\xc3\xbc"
        "d",
        "4,60 \xe2\x82\xac",
        "\xf0\x9f\x98\x80 smile",
        "\xf4\x8f\xbf\xbf",
        "a\0b"s,
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(WideToUtf8(Utf16le(text), WideEncoding::utf16le), text);
        EXPECT_EQ(WideToUtf8(Utf16be(text), WideEncoding::utf16be), text);
        EXPECT_EQ(WideToUtf8(Utf32le(text), WideEncoding::utf32le), text);
        EXPECT_EQ(WideToUtf8(Utf32be(text), WideEncoding::utf32be), text);
    }
}

// Each bad unit becomes exactly one U+FFFD, and the good units around it are kept. For example,
// with two high surrogates and then a low one, only the first high is unpaired: it gives r, and
// the second pairs with the low one. A pair in the wrong order gives two r.
TEST(WideText, WhatIsNoCharacterBecomesOneReplacementCharacter) {
    const std::string r = kReplacement;
    struct Case {
        const char* name;
        std::string bytes;
        WideEncoding encoding;
        std::string expected;
    };
    const Case cases[] = {
        {"odd byte left over", "a\0b"s, WideEncoding::utf16le, "a" + r},
        {"high surrogate at the end", "a\0\x3d\xd8"s, WideEncoding::utf16le, "a" + r},
        {"high surrogate before a letter", "\x3d\xd8x\0"s, WideEncoding::utf16le, r + "x"},
        {"two high surrogates, then a low", "\x3d\xd8\x3d\xd8\x00\xde"s, WideEncoding::utf16le,
         r + "\xf0\x9f\x98\x80"},
        {"lone low surrogate", "\xdc\x00\x00z"s, WideEncoding::utf16be, r + "z"},
        {"pair the wrong way round", "\x00\xde\x3d\xd8"s, WideEncoding::utf16le, r + r},
        {"above U+10FFFF", "\x00\x00\x11\x00"s, WideEncoding::utf32le, r},
        {"highest bit set", "\xff\xff\xff\xff"s, WideEncoding::utf32be, r},
        {"surrogate in UTF-32", "\x00\x00\xd8\x00"s, WideEncoding::utf32be, r},
        {"three bytes left over", "A\0\0\0B\0\0"s, WideEncoding::utf32le, "A" + r},
    };
    for (const Case& c : cases) EXPECT_EQ(WideToUtf8(c.bytes, c.encoding), c.expected) << c.name;
}

// This test has two parts. Random bytes must always decode to valid UTF-8 of bounded size.
// Characters from the whole range must then come back exactly as iconv would decode them.
TEST(WideText, AnyBytesGiveValidUtf8AndValidTextComesBackAsItWas) {
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<size_t> length(0, 67);
    const WideEncoding encodings[] = {WideEncoding::utf16le, WideEncoding::utf16be,
                                      WideEncoding::utf32le, WideEncoding::utf32be};
    for (int round = 0; round < 20000; ++round) {
        // The length runs from 0 to 67, so every encoding meets inputs whose size is not a
        // multiple of its unit.
        std::string bytes(length(random), '\0');
        // Mostly bytes near the surrogates and the top of the range, where faults hide.
        for (char& b : bytes)
            b = static_cast<char>(round % 2 == 0 ? byte(random) : 0xd8 + byte(random) % 8);
        for (const WideEncoding encoding : encodings) {
            const std::string text = WideToUtf8(bytes, encoding);
            // Example of the size bound: 5 bytes in UTF-16 are 2 whole units, at most 6 bytes,
            // plus one leftover byte as a 3-byte U+FFFD, giving 9. That is 5 / 2 * 3 + 3. UTF-32
            // gives at most 4 bytes per 4 input bytes, so it stays under the same bound.
            ASSERT_TRUE(IsValidUtf8(text)) << testing::PrintToString(bytes);
            // At most three bytes a unit of two, and three for what is left over.
            ASSERT_LE(text.size(), bytes.size() / 2 * 3 + 3);
        }
    }
    // Random characters from the whole range, through the C library's converter and back.
    std::uniform_int_distribution<uint32_t> character(1, 0x10FFFF);
    for (int round = 0; round < 2000; ++round) {
        std::u32string characters;
        for (size_t i = length(random); i > 0; --i) {
            uint32_t c = character(random);
            // Surrogates are no characters and iconv would reject them. Shifting them down by
            // 0x800 lands them in D000 to D7FF, so every drawn value stays a character. The range
            // starts at 1, so no zero character is drawn.
            if (c >= 0xD800 && c <= 0xDFFF) c -= 0x800;
            characters += static_cast<char32_t>(c);
        }
        // The char32_t storage is taken as raw bytes. On a little-endian machine these are the
        // UTF-32LE form of the characters.
        const std::string utf32le(reinterpret_cast<const char*>(characters.data()),
                                  characters.size() * 4);
        // The expected UTF-8 comes from iconv, not from the decoder under test.
        const std::string utf8 = Iconv(utf32le, "UTF-32LE", "UTF-8");
        ASSERT_EQ(WideToUtf8(utf32le, WideEncoding::utf32le), utf8);
        ASSERT_EQ(WideToUtf8(Utf16le(utf8), WideEncoding::utf16le), utf8);
        ASSERT_EQ(WideToUtf8(Utf16be(utf8), WideEncoding::utf16be), utf8);
    }
}

// Only a byte order mark, or a utf-16 or utf-32 label on a body holding a zero byte, makes the
// text be decoded. Every other body keeps its bytes, including a UTF-8 mark and Windows-1252
// bytes. Text stops at the first zero character, and endedAtZero records that it did.
TEST(PageTextOf, ReadsUtf16AndUtf32AndLeavesEveryOtherPageItsBytes) {
    const std::string page = "<p>K\xc3\xb6ln: 4,60 \xe2\x82\xac</p>";
    // The UTF-32LE mark starts with the same two bytes as bomLe. The case marked that way must
    // still be read as UTF-32.
    const std::string bomLe = "\xff\xfe", bomBe = "\xfe\xff";
    struct Case {
        const char* name;
        std::string body;
        const char* contentType;
        std::string text;
        bool endedAtZero;
    };
    const Case cases[] = {
        {"UTF-8", page, "text/html; charset=utf-8", page, false},
        {"UTF-8 with its byte order mark", "\xef\xbb\xbf" + page, "text/html",
         "\xef\xbb\xbf" + page, false},
        {"Windows-1252", "<p>K\xf6ln \x80</p>", "text/html; charset=windows-1252",
         "<p>K\xf6ln \x80</p>", false},
        {"no type at all", page, "", page, false},
        {"plain text", "just words", "text/plain", "just words", false},
        {"empty", "", "text/html", "", false},
        {"cut at a zero byte", "<p>kept</p>\0<p>cut</p>"s, "text/html", "<p>kept</p>", true},
        {"a zero byte first", "\0<p>cut</p>"s, "text/html", "", true},
        {"UTF-16LE by its mark", bomLe + Utf16le(page), "text/html", page, false},
        {"UTF-16BE by its mark", bomBe + Utf16be(page), "text/html", page, false},
        {"UTF-32LE by its mark", "\xff\xfe\0\0"s + Utf32le(page), "text/html", page, false},
        {"UTF-32BE by its mark", "\0\0\xfe\xff"s + Utf32be(page), "text/html", page, false},
        {"the mark wins over the label", bomBe + Utf16be(page), "text/html; charset=utf-16le", page,
         false},
        {"UTF-16LE by its label", Utf16le(page), "text/html; charset=UTF-16LE", page, false},
        {"UTF-16BE by its label", Utf16be(page), "text/html; charset=utf-16be", page, false},
        {"utf-16 without order, little endian", Utf16le(page), "text/html; charset=utf-16", page,
         false},
        {"utf-16 without order, big endian", Utf16be(page), "text/html; charset=\"UTF-16\"", page,
         false},
        {"UTF-32BE by its label", Utf32be(page), "text/html; charset=utf-32be", page, false},
        {"utf-32 without order, big endian", Utf32be(page), "text/html; charset=utf-32", page,
         false},
        {"labelled UTF-16 but without a zero byte", page, "text/html; charset=utf-16", page, false},
        {"a zero character in UTF-16", bomLe + Utf16le("<p>kept</p>\0<p>cut</p>"s), "text/html",
         "<p>kept</p>", true},
        {"UTF-16 with a zero character behind its mark", "\xff\xfe\0\0"s + Utf16le("<p>x</p>"),
         "text/html; charset=utf-16", "", true},
        {"an XML image", "<svg><text>a</text></svg>", "image/svg+xml", "<svg><text>a</text></svg>",
         false},
    };
    // No case here may fail, whatever its type or charset says.
    for (const Case& c : cases) {
        const PageText text = PageTextOf(c.body, c.contentType);
        EXPECT_FALSE(text.failure) << c.name;
        EXPECT_EQ(text.text, c.text) << c.name;
        EXPECT_EQ(text.endedAtZero, c.endedAtZero) << c.name;
    }
}

// Markup inside the body does not matter. The type decides, in any case and with parameters after
// it, and the text stays empty.
TEST(PageTextOf, AnAnswerThatSaysItIsNoTextHasNone) {
    const std::pair<std::string, const char*> cases[] = {
        {"\x89PNG\r\n\x1a\n<p>looks like an item</p>", "image/png"},
        {"%PDF-1.7 <p>x</p>", "application/pdf; charset=utf-8"},
        {"PK\x03\x04 <p>x</p>", "Application/ZIP"},
        {"<p>x</p>", "application/octet-stream"},
    };
    for (const auto& [body, type] : cases) {
        const PageText text = PageTextOf(body, type);
        EXPECT_EQ(text.failure, Reason::noReadableText) << type;
        EXPECT_EQ(text.text, "") << type;
    }
}

TEST(PageTextOf, AUtf16PageWhoseTextWouldPassThePageLimitIsTooLarge) {
    // 2 bytes a character in UTF-16, 3 in UTF-8: within the limit as it came, past it in
    // UTF-8.
    const size_t characters = kMaxPageBytes / 3 + 1;  // U+4E00, three bytes in UTF-8
    // The body holds the two bytes of the mark, then two zero bytes for each character.
    std::string body(2 + 2 * characters, '\0');
    body[0] = '\xff';
    body[1] = '\xfe';
    // Unit i takes bytes 2 + 2i and 3 + 2i. Writing 0x4E into the second, high byte makes the
    // little-endian unit 0x4E00.
    for (size_t i = 0; i < characters; ++i) body[3 + 2 * i] = '\x4e';
    // The body itself is within the limit, so a tooLarge failure can only come from the size of
    // the decoded text.
    ASSERT_LE(body.size(), kMaxPageBytes);
    EXPECT_EQ(PageTextOf(body, "text/html").failure, Reason::tooLarge);
    // One character fewer fits.
    body.resize(body.size() - 2);
    const PageText text = PageTextOf(std::move(body), "text/html");
    EXPECT_FALSE(text.failure);
    EXPECT_EQ(text.text.size(), kMaxPageBytes / 3 * 3);
}

// Random bodies with every type. The text never holds a zero. Bytes change only when a mark or a
// utf- label on a body with a zero byte leads to decoding, and then the result must be valid
// UTF-8.
TEST(PageTextOf, AnyAnswerGivesTextWithoutAZeroAndOnlyAMarkOrALabelChangesItsBytes) {
    std::mt19937 random(7);
    // Bytes that make marks, surrogates, zeros and markup, so that every way is taken.
    const char alphabet[] = {'\0', '\xff', '\xfe', '\xd8', '\xdc', '<', '>', 'a', '\x80'};
    std::uniform_int_distribution<size_t> pick(0, std::size(alphabet) - 1);
    std::uniform_int_distribution<size_t> length(0, 40);
    const char* types[] = {"text/html", "text/html; charset=utf-16", "text/html; charset=utf-32be",
                           "text/html; charset=iso-8859-1", ""};
    std::uniform_int_distribution<size_t> type(0, std::size(types) - 1);
    for (int round = 0; round < 50000; ++round) {
        std::string body(length(random), '\0');
        for (char& c : body) c = alphabet[pick(random)];
        const char* contentType = types[type(random)];
        const PageText text = PageTextOf(body, contentType);
        ASSERT_FALSE(text.failure);
        ASSERT_EQ(text.text.find('\0'), std::string::npos);
        // The UTF-32LE mark needs no own test, since it starts with "\xff\xfe".
        const bool marked = body.starts_with("\xff\xfe") || body.starts_with("\xfe\xff") ||
                            body.starts_with("\0\0\xfe\xff"s);
        // This matches the earlier case: a utf-16 label on a body without a zero byte leaves the
        // body as it is.
        const bool labelled = std::string_view(contentType).find("utf-") != std::string::npos &&
                              body.find('\0') != std::string::npos;
        // An unmarked, unlabelled body must come back as its bytes up to the first zero, and
        // endedAtZero must be set only if a zero byte is there.
        if (!marked && !labelled) {
            ASSERT_EQ(text.text, body.substr(0, body.find('\0'))) << testing::PrintToString(body);
            ASSERT_EQ(text.endedAtZero, body.find('\0') != std::string::npos);
        } else {
            ASSERT_TRUE(IsValidUtf8(text.text)) << testing::PrintToString(body);
        }
    }
}
