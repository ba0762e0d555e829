#include "watch/readable_text.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include <string>
#include <string_view>
#include <utility>

// Expected texts are written as UTF-8 in this file or as \u escapes, so the compiler
// encodes them, not the code under test.

namespace {

using Cases = std::pair<std::string, std::string>[];

void ExpectReadable(const auto& cases) {
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(ReadableText(bytes), expected) << "bytes: " << testing::PrintToString(bytes);
    }
}

}  // namespace

TEST(ReadableText, KeepsValidUtf8AsItIs) {
    const Cases cases = {
        {"", ""},
        {"plain ascii, 4.60 < 5 > 3", "plain ascii, 4.60 < 5 > 3"},
        {std::string("zero\0byte", 9), std::string("zero\0byte", 9)},
        {"caf\xc3\xa9", "café"},
        {"\xc2\x80", "\u0080"},      // lowest two-byte
        {"\xdf\xbf", "\u07ff"},      // highest two-byte
        {"\xe2\x82\xac", "€"},       // three bytes
        {"\xe0\xa0\x80", "\u0800"},  // lowest three-byte
        {"\xed\x9f\xbf", "\ud7ff"},  // just below the surrogates
        {"\xee\x80\x80", "\ue000"},  // just above them
        {"\xef\xbf\xbf", "\uffff"},  // highest three-byte
        {"\xf0\x9f\x98\x80", "😀"},   // four bytes
        {"\xf0\x90\x80\x80", "\U00010000"},
        {"\xf4\x8f\xbf\xbf", "\U0010ffff"},  // the last code point
    };
    ExpectReadable(cases);
}

TEST(ReadableText, ReadsBytesOfBrokenSequencesAsWindows1252) {
    const Cases cases = {
        {"k\xf6ln-s\xfc"
         "d",
         "köln-süd"},
        {"a\xc3", "aÃ"},     // two-byte sequence cut at the end
        {"\xc3 x", "Ã x"},   // ... or by an ASCII byte
        {"\xe2\x82", "â‚"},  // three-byte sequence cut short
        {"\xe2\x82x", "â‚x"},
        {"\xf0\x9f\x98", "ðŸ˜"},  // four-byte sequence cut short
        {"\xf0\x9f\x98z", "ðŸ˜z"},
        {"\x80\xbf", "€¿"},                 // continuation bytes with no lead
        {"\xc0\xaf", "À¯"},                 // overlong '/'
        {"\xc1\xbf", "Á¿"},                 // overlong U+007F
        {"\xe0\x80\xaf", "à€¯"},            // overlong, three bytes
        {"\xe0\x9f\xbf", "àŸ¿"},            // overlong U+07FF
        {"\xf0\x80\x80\xaf", "ð€€¯"},       // overlong, four bytes
        {"\xf0\x8f\xbf\xbf", "ð\ufffd¿¿"},  // overlong U+FFFF
        {"\xed\xa0\x80", "í\u00a0€"},       // surrogate U+D800
        {"\xed\xbf\xbf", "í¿¿"},            // surrogate U+DFFF
        {"\xf4\x90\x80\x80", "ô\ufffd€€"},  // U+110000
        {"\xf5\x80\x80\x80", "õ€€€"},       // no lead byte at all
        {"\xfe\xff", "þÿ"},
        {"\xc3\xc3\xa9", "Ãé"},  // a lead byte where a continuation belongs
    };
    ExpectReadable(cases);

    // An item may be a view into the page: what the view cuts short ends with it.
    const std::string page = "k\xc3\xb6ln &amp; k\xc3\xb6ln";
    EXPECT_EQ(ReadableText(std::string_view(page).substr(0, 2)), "kÃ");
    EXPECT_EQ(ReadableText(std::string_view(page).substr(0, 10)), "köln &amp");
}

TEST(ReadableText, ReadsEveryByteAbove7FAsWindows1252) {
    // Windows-1252 for 0x80 to 0x9F, the five bytes it leaves unassigned as U+FFFD.
    const char* const kC1Block[32] = {
        "\u20ac", "\ufffd", "\u201a", "\u0192", "\u201e", "\u2026", "\u2020", "\u2021",
        "\u02c6", "\u2030", "\u0160", "\u2039", "\u0152", "\ufffd", "\u017d", "\ufffd",
        "\ufffd", "\u2018", "\u2019", "\u201c", "\u201d", "\u2022", "\u2013", "\u2014",
        "\u02dc", "\u2122", "\u0161", "\u203a", "\u0153", "\ufffd", "\u017e", "\u0178",
    };
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        // From 0xA0 on, byte b is U+00b, two bytes in UTF-8: 110000bb 10bbbbbb.
        const std::string character = byte < 0xA0
                                          ? std::string(kC1Block[byte - 0x80])
                                          : std::string{static_cast<char>(0xC0 | (byte >> 6)),
                                                        static_cast<char>(0x80 | (byte & 0x3F))};
        const std::string bytes = std::string("a") + static_cast<char>(byte) + "z";
        EXPECT_EQ(ReadableText(bytes), "a" + character + "z") << "byte 0x" << std::hex << byte;
    }
}

TEST(ReadableText, DecidesSequenceBySequenceInMixedItems) {
    const Cases cases = {
        {"k\xc3\xb6ln oder k\xf6ln", "köln oder köln"},
        {"\xe2\x82\xac 4,60 \x80", "€ 4,60 €"},
        {"gr\xfc\xc3\x9f"
         "e",
         "grüße"},
        {"\x96 \xe2\x80\x93 \x96", "– – –"},
        {"caf&eacute; in k\xf6ln, 4,60 &#8364;", "café in köln, 4,60 €"},
        {"\xc3&amp;\xa9", "Ã&©"},  // a reference splits what would be a sequence
        {"&euro;\xe2\x82", "€â‚"},
    };
    ExpectReadable(cases);
}

TEST(ReadableText, DecodesCharacterReferences) {
    const Cases cases = {
        // The special set and &apos;.
        {"&quot;a&quot; &amp; &lt;b&gt; &apos;c&apos;", "\"a\" & <b> 'c'"},
        {"&euro; &ndash; &mdash; &hellip; &dagger; &permil;", "€ – — … † ‰"},
        {"&lsquo;&rsquo;&sbquo;&ldquo;&rdquo;&bdquo;&lsaquo;&rsaquo;", "‘’‚“”„‹›"},
        {"a&nbsp;b&thinsp;c&zwnj;d&lrm;e", "a\u00a0b\u2009c\u200cd\u200ee"},
        {"&oelig; &OElig; &scaron; &Yuml; &circ; &tilde;", "œ Œ š Ÿ ˆ ˜"},
        // Latin-1, case-sensitive.
        {"&eacute;&Eacute; &auml;&Auml; &szlig; &yuml;", "éÉ äÄ ß ÿ"},
        {"&copy; &reg; &deg; &frac12; &times; &divide; &iquest;", "© ® ° ½ × ÷ ¿"},
        // Greek and symbols.
        {"&alpha;&beta;&Omega; &thetasym; &piv;", "αβΩ ϑ ϖ"},
        {"&larr; &lArr; &infin; &ne; &le; &hearts; &trade; &oline;", "← ⇐ ∞ ≠ ≤ ♥ ™ ‾"},
        // Numbers, decimal and hex, with leading zeros, up to the last code point.
        {"&#8364; &#x20ac; &#X20AC; &#x20Ac;", "€ € € €"},
        {"&#65;&#0065;&#x41;&#x0000041;", "AAAA"},
        {"&#233; &#xe9; &#160;", "é é \u00a0"},
        {"&#x1F600; &#128512;", "😀 😀"},
        {"&#1114111; &#x10FFFF;", "\U0010ffff \U0010ffff"},
        // 128 to 159 as Windows-1252; its unassigned numbers stay what they are.
        {"&#150; &#128; &#x80; &#x9f; &#153;", "– € € Ÿ ™"},
        {"&#129; &#x8d;", "\xc2\x81 \xc2\x8d"},
        {"&#127; &#1;", "\x7f \x01"},
        // One pass: decoded text is never decoded again.
        {"&amp;lt;", "&lt;"},
        {"&amp;amp;", "&amp;"},
        {"&#38;#65;", "&#65;"},
        {"&&amp;&", "&&&"},
        {"&lt;&gt;&lt;", "<><"},
    };
    ExpectReadable(cases);
}

TEST(ReadableText, LeavesMalformedAndUnknownReferencesAsWritten) {
    const std::string unchanged[] = {
        // No reference at all.
        "&",
        "a & b",
        "&&",
        "&;",
        "& amp;",
        "&amp-;",
        // No ';' at its end.
        "&amp",
        "&euro 5",
        "&eacute",
        "&#65",
        "&#x41",
        "&#x41 ;",
        // Unknown names; names are case-sensitive; none is longer than eight letters.
        "&unknown;",
        "&EURO;",
        "&Amp;",
        "&thetasyms;",
        // No digits, or something else among them.
        "&#;",
        "&#x;",
        "&#X;",
        "&#xg;",
        "&#12a;",
        "&#x1g;",
        "&# 65;",
        "&#-65;",
        "&#+65;",
        // Numbers that are no character: zero, surrogates, above the last code point.
        "&#0;",
        "&#x0;",
        "&#000;",
        "&#xd800;",
        "&#xDFFF;",
        "&#55296;",
        "&#x110000;",
        "&#1114112;",
        // Far too big; 2^32 + 'A' must not wrap round to 'A'.
        "&#4294967361;",
        "&#x100000041;",
        "&#99999999999999999999999;",
    };
    for (const std::string& text : unchanged) EXPECT_EQ(ReadableText(text), text);

    // What follows a malformed reference is read on its own.
    const Cases cases = {
        {"&amp&amp;", "&amp&"},
        {"&#x;&#x41;", "&#x;A"},
        {"&unknown;&lt;", "&unknown;<"},
        {"&\xf6", "&ö"},
    };
    ExpectReadable(cases);
}

TEST(ReadableTextPrefix, KeepsTheFirstCharactersWhateverBytesTheyTake) {
    struct Case {
        std::string bytes;
        size_t max_characters;
        std::string text;
        bool cut;
    };
    const Case cases[] = {
        {"abcdef", 3, "abc", true},
        {"abc", 3, "abc", false},  // exactly as many: nothing left out
        {"", 0, "", false},
        {"a", 0, "", true},
        {"\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80z", 3, "ä€😀", true},  // 2, 3 and 4 bytes
        {"&eacute;&#8364;&amp;x", 3, "é€&", true},
        {"k\xf6ln", 2, "kö", true},           // Windows-1252
        {"&#x000000000041;b", 1, "A", true},  // a reference of any length is one character
        {"ab&c", 3, "ab&", true},
        {"abcdefghijklmnopqrstuvwxyz", 20, "abcdefghijklmnopqrst", true},  // inside the fast path
    };
    for (const Case& c : cases) {
        const ReadablePrefix prefix = ReadableTextPrefix(c.bytes, c.max_characters);
        EXPECT_EQ(prefix.text, c.text) << testing::PrintToString(c.bytes);
        EXPECT_EQ(prefix.cut, c.cut) << testing::PrintToString(c.bytes);
        if (!c.cut) {
            EXPECT_EQ(prefix.text, ReadableText(c.bytes));
        }
    }
}

TEST(ReadableTextPrefix, ReadsNoByteBeyondTheCharactersItKeeps) {
    // The bytes end right before a page that cannot be read, and the view claims more:
    // a decoder that looks further than the characters it keeps stops the test.
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    char* memory = static_cast<char*>(
        ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(memory, MAP_FAILED);
    ASSERT_EQ(::mprotect(memory + page, page, PROT_NONE), 0);
    const std::string kept = "x&amp;\xc3\xa4\xe4" + std::string(495, 'a') + "&#8364;";  // 500
    char* start = memory + page - kept.size();
    std::memcpy(start, kept.data(), kept.size());
    const ReadablePrefix prefix =
        ReadableTextPrefix(std::string_view(start, kept.size() + page), 500);
    EXPECT_TRUE(prefix.cut);
    EXPECT_EQ(prefix.text, ReadableText(kept));
    ::munmap(memory, 2 * page);
}
