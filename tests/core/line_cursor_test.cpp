// Lines handed out one by one, and the list of them, against the line rule done byte by
// byte; and an item file's lines as the pass takes them.
#include "watch/line_cursor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "watch/item_file.h"
#include "watch/line_file.h"

namespace {

using Views = std::vector<std::string_view>;

Views SplitByteByByte(std::string_view bytes) {
    Views lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r') continue;
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

Views AllFromCursor(std::string_view bytes) {
    Views lines;
    LineCursor cursor(bytes);
    for (std::string_view line; cursor.Next(line);) lines.push_back(line);
    std::string_view after = "unchanged";
    EXPECT_FALSE(cursor.Next(after)) << "a cursor past the end hands out more";
    EXPECT_EQ(after, "unchanged");
    return lines;
}

}  // namespace

TEST(LineCursor, SplitsAsTheLineRuleSaysForAnyBytes) {
    // Line ends in every combination and at every place of a word, beside their
    // high-bit twins.
    const char alphabet[] = {'\n', '\r', 'a', '\x8a', '\x8d', '\0', '\xff', 'b'};
    std::mt19937 random(1999);
    for (int i = 0; i < 100000; ++i) {
        std::string bytes;
        for (unsigned n = random() % 40; n > 0; --n) bytes += alphabet[random() % sizeof alphabet];
        const Views expected = SplitByteByByte(bytes);
        ASSERT_EQ(AllFromCursor(bytes), expected) << testing::PrintToString(bytes);
        ASSERT_EQ(SplitLineViews(bytes), expected) << testing::PrintToString(bytes);
    }
}

// The cursor looks for line ends 64 bytes at a time: long texts, lines longer than that,
// line ends on either side of where it looks, a CR LF split across two looks, and lines
// taken as an unchanged item's in between.
TEST(LineCursor, SplitsLongTextsAsTheLineRuleSaysWhateverIsTakenBetween) {
    std::mt19937 random(2024);
    const char alphabet[] = {'\n', '\r', 'a', 'b', '1', '\x8a'};
    for (int i = 0; i < 20000; ++i) {
        std::string bytes;
        const unsigned length = random() % 400;
        const unsigned lineBreakOdds = 2 + random() % 90;
        for (unsigned n = 0; n < length; ++n) {
            bytes +=
                random() % lineBreakOdds == 0 ? alphabet[random() % 2] : alphabet[2 + random() % 4];
        }
        const Views expected = SplitByteByByte(bytes);
        ASSERT_EQ(AllFromCursor(bytes), expected) << testing::PrintToString(bytes);

        // Now and then the next line is asked for as an unchanged item's, which moves
        // the cursor on without it looking for the line's end.
        ItemFile::Reader cursor(bytes);
        Views lines;
        for (size_t next = 0;; ++next) {
            std::string_view line;
            if (next < expected.size() && !expected[next].empty() && random() % 3 == 0 &&
                cursor.NextIfFlagAnd(expected[next].substr(1), line)) {
                lines.push_back(line);
                continue;
            }
            if (!cursor.Next(line)) break;
            lines.push_back(line);
        }
        ASSERT_EQ(lines, expected) << testing::PrintToString(bytes);
    }
}

TEST(LineCursor, ViewsPointIntoTheText) {
    const std::string bytes = "first\r\nsecond\rthird";
    LineCursor cursor(bytes);
    std::string_view line;
    ASSERT_TRUE(cursor.Next(line));
    EXPECT_EQ(line.data(), bytes.data());
    ASSERT_TRUE(cursor.Next(line));
    EXPECT_EQ(line.data(), bytes.data() + 7);
    ASSERT_TRUE(cursor.Next(line));
    EXPECT_EQ(line, "third");
}

TEST(ItemFileReader, TakesTheLineOfAnUnchangedItemOnlyWhenItIsThatLine) {
    struct Case {
        std::string bytes;
        std::string item;
        bool taken;
    };
    const Case cases[] = {
        {"1abc\nnext", "abc", true},
        {"0abc\n", "abc", true},
        {"1\n", "", true},
        {"1abc\r\n", "abc", false},  // its end is CR LF: the line rule decides
        {"1abc", "abc", false},      // no line feed behind it
        {"1abcd\n", "abc", false},   // longer
        {"1ab\nc\n", "abc", false},  // shorter
        {"\nabc\n", "abc", false},   // an empty line first
        {"\rabc\n", "abc", false},
        {"1abcdefghijklmnopq\n", "abcdefghijklmnopq", true},
        {"1abcdefghijklmnopq\n", "abcdefghijklmnopX", false},
        {"1abcdefgh\n", "abcdefgX", false},
        {"1abcde\n", "abcdX", false},
        {"1Xbcdefghi\n", "abcdefghi", false},
    };
    for (const Case& c : cases) {
        ItemFile::Reader cursor(c.bytes);
        std::string_view line = "unchanged";
        ASSERT_EQ(cursor.NextIfFlagAnd(c.item, line), c.taken) << testing::PrintToString(c.bytes);
        if (c.taken) {
            EXPECT_EQ(line, c.bytes.substr(0, c.item.size() + 1));
            EXPECT_EQ(line.data(), c.bytes.data());
        } else {
            EXPECT_EQ(line, "unchanged");
        }
        // Whatever the answer, the lines that follow are those of the line rule.
        Views rest;
        for (std::string_view next; cursor.Next(next);) rest.push_back(next);
        Views expected = SplitByteByByte(c.bytes);
        if (c.taken) expected.erase(expected.begin());
        EXPECT_EQ(rest, expected) << testing::PrintToString(c.bytes);
    }
}
