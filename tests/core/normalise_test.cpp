#include "watch/normalise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>

#include "tests/support/reference_text.h"
#include "watch/byte_scan.h"

TEST(NormaliseItem, DecodesInFixedOrder) {
    const std::pair<std::string, std::string> cases[] = {
        {"fu&amp;szlig;ball", "fussball"},
        {"preis &lt; 5", "preis < 5"},
        {"a &gt; b", "a > b"},
        {"&amp;lt;", "<"},
        {"x&nbsp;y&nbsp;", "x y "},
        {"gr&uuml;n &ouml;l &auml;rger", "gruen oel aerger"},
        {"a&#124;b", "a|b"},
        {"zwei\nzeilen\r\nhier", "zweizeilenhier"},
        {"\xdc"
         "bung",
         "Ubung"},
        {"&euro; &quot; &UUML;", "&euro; &quot; &UUML;"},  // untouched
        {"&amp;amp;", "&amp;"},                            // one level per step, never again
        {"\xfc\xe4", "\xfc\xe4"},
    };
    for (const auto& [item, expected] : cases) EXPECT_EQ(NormaliseItem(item), expected) << item;
}

TEST(LowerAsciiLetters, LowersOnlyAToZ) {
    std::string text = "ABC xyz \xdc\xc4 </FRAMESET> @[`{";
    LowerAsciiLetters(text);
    EXPECT_EQ(text, "abc xyz \xdc\xc4 </frameset> @[`{");
}

TEST(ReplaceAll, NeverRescansInsertedText) {
    std::string text = "aaa";
    ReplaceAll(text, "a", "aa");
    EXPECT_EQ(text, "aaaaaa");
    text = "%1%";
    ReplaceAll(text, "%1%", "%1%%1%");
    EXPECT_EQ(text, "%1%%1%");
    text = "abc";
    ReplaceAll(text, "", "x");
    EXPECT_EQ(text, "abc");
}

namespace {

// The normal form as its steps are written: each replaces all of its text in turn.
std::string NormaliseStepByStep(std::string item) {
    static constexpr std::string_view kSteps[][2] = {
        {"\n", ""},      {"\r", ""},       {"&amp;", "&"},    {"&#124;", "|"},
        {"&nbsp;", " "}, {"&uuml;", "ue"}, {"&ouml;", "oe"},  {"&auml;", "ae"},
        {"&lt;", "<"},   {"&gt;", ">"},    {"&szlig;", "ss"}, {"\xdc", "U"},
    };
    for (const auto& step : kSteps) ReplaceAll(item, step[0], step[1]);
    return item;
}

// Texts made of the pieces that entities are made of, broken and whole, beside bytes
// that only look near them (0xdc's neighbours, the high-bit twins of '&', '\n', '\r').
std::string RandomItem(std::mt19937& random) {
    static const char* const kPieces[] = {
        "&",      "amp;", "&amp;", "&amp", "am",    "p;",     "lt;",   "&lt;",   "gt;",
        "&#124;", "#124", "nbsp",  ";",    "uuml;", "&ouml;", "auml;", "szlig;", "&sz",
        "\n",     "\r",   "\r\n",  "\xdc", "\xdd",  "\xdb",   "\xa6",  "\x8a",   "\x8d",
        "a",      "Z",    " ",     "xy",   "\x00",  "\xff",
    };
    std::string item;
    for (unsigned n = random() % 24; n > 0; --n) {
        const char* piece = kPieces[random() % std::size(kPieces)];
        item.append(piece, *piece == '\0' ? 1 : std::strlen(piece));
    }
    return item;
}

}  // namespace

TEST(NormaliseItem, AgreesWithTheStepsOneAfterTheOther) {
    std::mt19937 random(4711);
    for (int i = 0; i < 200000; ++i) {
        const std::string item = RandomItem(random);
        ASSERT_EQ(NormaliseItem(item), NormaliseStepByStep(item)) << testing::PrintToString(item);
    }
}

TEST(NormaliseInto, WritesBehindWhatItReadsInOneBuffer) {
    std::mt19937 random(815);
    for (int i = 0; i < 50000; ++i) {
        const std::string item = RandomItem(random);
        const std::string expected = NormaliseStepByStep(item);
        for (size_t gap : {size_t{0}, size_t{1}, size_t{2}, size_t{9}}) {
            std::string buffer = std::string(gap, '#') + item + "<tail";
            const size_t length = NormaliseInto(buffer.data(), buffer.data() + gap, item.size());
            ASSERT_EQ(buffer.substr(0, length), expected) << testing::PrintToString(item);
            ASSERT_EQ(buffer.substr(gap + item.size()), "<tail") << "wrote beyond the item";
        }
    }
}

// The marks as a page's blocks give them: every line feed, carriage return, '&' and
// 0xdc of the item. With room, 32 bytes and more lie before the item and behind it, as
// in a page whose file lags behind the scan.
TEST(NormaliseMarkedInto, AgreesWithTheStepsWhereverItStandsInTheBuffer) {
    std::mt19937 random(1604);
    int withMarks = 0;
    for (int i = 0; i < 50000; ++i) {
        std::string item = RandomItem(random);
        item.resize(std::min<size_t>(item.size(), 64));
        uint64_t marks = 0;
        bool lineBreaks = false;
        for (size_t at = 0; at < item.size(); ++at) {
            const char c = item[at];
            if (c == '\n' || c == '\r' || c == '&' || c == '\xdc') marks |= uint64_t{1} << at;
            lineBreaks = lineBreaks || c == '\n' || c == '\r';
        }
        withMarks += marks != 0 ? 1 : 0;
        const std::string expected = NormaliseStepByStep(item);
        const std::string tail = "<tail" + std::string(32, '.');
        for (size_t gap : {size_t{0}, size_t{1}, size_t{2}, size_t{9}, size_t{32}, size_t{41}}) {
            std::string buffer = std::string(gap, '#') + item + tail;
            const bool room = gap >= 32;
            const size_t length = NormaliseMarkedInto(buffer.data(), buffer.data() + gap,
                                                      item.size(), marks, lineBreaks, room);
            ASSERT_EQ(buffer.substr(0, length), expected) << testing::PrintToString(item);
            ASSERT_EQ(buffer.substr(gap + item.size()), tail) << "wrote beyond the item";
        }
    }
    EXPECT_GT(withMarks, 40000);
}

TEST(LowerAsciiLetters, EveryByteAtEveryPlaceOfAWord) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    // Every offset and length, so that each byte passes through the word loop and the
    // tail, at each of the eight places of a word.
    for (size_t offset = 0; offset < 8; ++offset) {
        for (size_t length : {all.size() - offset, size_t{7}, size_t{13}}) {
            std::string text = all.substr(offset, length);
            std::string expected = text;
            for (char& c : expected) {
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
            }
            LowerAsciiLetters(text);
            ASSERT_EQ(text, expected) << "offset " << offset << ", length " << length;
        }
    }
}

TEST(FindFirstOf, FindsTheFirstWantedByteAndNoLookAlike) {
    // The neighbours of the wanted bytes, and the same bytes with the high bit flipped.
    const std::string lookAlikes = "%'\t\x0b\x0c\x0e\xdb\xdd\x5c\xa6\x8a\x8d";
    for (size_t size = 0; size <= 20; ++size) {
        for (char wanted : {'&', '\n', '\r', '\xdc'}) {
            std::string text;
            for (size_t i = 0; i < size; ++i) text += lookAlikes[i % lookAlikes.size()];
            const char* begin = text.data();
            const char* end = begin + text.size();
            ASSERT_EQ((FindFirstOf<'&', '\n', '\r', 0xdc>(begin, end)), end) << size;
            for (size_t at = 0; at < size; ++at) {
                std::string hit = text;
                hit[at] = wanted;
                if (at + 1 < size) hit[at + 1] = wanted;  // a second one behind it
                ASSERT_EQ((FindFirstOf<'&', '\n', '\r', 0xdc>(hit.data(), hit.data() + size)),
                          hit.data() + at)
                    << "size " << size << ", at " << at;
            }
        }
    }
}

TEST(CountOf, CountsEveryWantedByteAtEveryPlace) {
    std::mt19937 random(42);
    const char alphabet[] = {'\n', '\r', '\x8a', '\x8d', 'a', '\0'};
    for (int i = 0; i < 20000; ++i) {
        // Now and then a text long enough for counters of many steps to be summed, and
        // one where every byte is wanted, so that a counter reaches its most.
        const unsigned length = i % 100 == 0 ? random() % 20000 : random() % 40;
        const bool allWanted = i % 200 == 0;
        std::string text;
        for (unsigned n = length; n > 0; --n) {
            text += allWanted ? '\n' : alphabet[random() % sizeof alphabet];
        }
        size_t expected = 0;
        for (char c : text) expected += c == '\n' || c == '\r';
        ASSERT_EQ((CountOf<'\n', '\r'>(text.data(), text.data() + text.size())), expected)
            << testing::PrintToString(text);
    }
}
