// Comparing a page with its item file in the page's own memory, against the same steps
// taken one by one with a copy of everything (tests/support/reference_compare.h).
#include "watch/page_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

#include "tests/support/reference_compare.h"
#include "watch/item_file.h"

namespace {

std::string RandomPage(std::mt19937& random, unsigned maxPieces = 30) {
    static const char* const kPieces[] = {
        "<p>",
        "</p>",
        "<b>",
        ">",
        "<",
        " ",
        "\n",
        "\r\n",
        "\t",
        "Preis",
        "preis 10",
        "&amp;",
        "&lt;",
        "&amp;lt;",
        "&nbsp;",
        "&uuml;",
        "\xdc",
        "\xdc"
        "B",
        "<script>",
        "</script>",
        "<STYLE a='>'>",
        "</style>",
        "<!-- > -->",
        "x",
        "1",
        "</FRAMESET>",
        "&am",
        "p;",
    };
    std::string page;
    for (unsigned n = random() % maxPieces; n > 0; --n) {
        const unsigned pick = random() % std::size(kPieces);
        // A frameset now and then, not on every other page.
        if (std::string_view(kPieces[pick]) == "</FRAMESET>" && random() % 8 != 0) continue;
        page += kPieces[pick];
    }
    return page;
}

// An item file as a pass left it, or edited by hand: other flags, empty lines, CR LF.
std::string RandomStoredFile(std::mt19937& random) {
    if (random() % 2 == 0) {
        std::optional<SiteCheck> earlier = CompareStepByStep(RandomPage(random), "", true);
        return earlier ? earlier->bytes : std::string();
    }
    static const char* const kLines[] = {"1preis", "1preis 10", "0x",  "x1", "",  "1",
                                         "1&",     "1<",        "1ue", "1b", "1u"};
    static const char* const kEnds[] = {"\n", "\r\n", "\r"};
    std::string file;
    for (unsigned n = random() % 8; n > 0; --n) {
        file += kLines[random() % std::size(kLines)];
        file += kEnds[random() % std::size(kEnds)];
    }
    return file;
}

// The user's answer is set where the file holds the position asked about with the text
// shown (ApplyAnswer): the line of the first change is there in the file to store.
void ExpectTheAnswerFindsItsLine(const SiteCheck& check, const std::string& what) {
    if (check.changes.empty()) return;
    const ItemChange& asked = check.changes.listed.front();
    const ItemFile file(check.bytes);
    const std::optional<std::string_view> line = file.LineAt(asked.position);
    ASSERT_TRUE(line) << what;
    ASSERT_EQ(ItemFile::LineForPass(*line, '1').text, asked.now) << what;
}

}  // namespace

TEST(ComparePage, AgreesWithTheStepsTakenOneByOne) {
    std::mt19937 random(31337);
    int framesets = 0;
    int withChanges = 0;
    for (int i = 0; i < 30000; ++i) {
        const std::string page = RandomPage(random);
        const std::string stored = RandomStoredFile(random);
        const bool newSite = random() % 5 == 0;
        const std::optional<SiteCheck> expected = CompareStepByStep(page, stored, newSite);
        const std::optional<SiteCheck> compared = ComparePage(page, stored, newSite);
        const std::string what =
            testing::PrintToString(page) + " with " + testing::PrintToString(stored);
        ASSERT_EQ(compared.has_value(), expected.has_value()) << what;
        if (!expected) {
            ++framesets;
            continue;
        }
        ASSERT_EQ(compared->bytes, expected->bytes) << what;
        // A line of the file for every item, and so for every position counted.
        ASSERT_EQ(compared->items, std::count(expected->bytes.begin(), expected->bytes.end(), '\n'))
            << what;
        ASSERT_EQ(compared->changes.listed, expected->changes.listed) << what;
        ASSERT_EQ(compared->changes.unlisted, expected->changes.unlisted) << what;
        ExpectTheAnswerFindsItsLine(*compared, what);
        if (!expected->changes.empty()) ++withChanges;
    }
    // The pages must have reached both ends: no comparison and a change to ask about.
    EXPECT_GT(framesets, 100);
    EXPECT_GT(withChanges, 1000);
}

void ExpectSameAsStepByStep(const std::string& page, const std::string& stored, bool newSite) {
    const std::optional<SiteCheck> expected = CompareStepByStep(page, stored, newSite);
    const std::optional<SiteCheck> compared = ComparePage(page, stored, newSite);
    const std::string what =
        testing::PrintToString(page) + " with " + testing::PrintToString(stored);
    ASSERT_EQ(compared.has_value(), expected.has_value()) << what;
    if (!expected) return;
    ASSERT_EQ(compared->bytes, expected->bytes) << what;
    ASSERT_EQ(compared->items, std::count(expected->bytes.begin(), expected->bytes.end(), '\n'))
        << what;
    ASSERT_EQ(compared->changes.listed, expected->changes.listed) << what;
    ExpectTheAnswerFindsItsLine(*compared, what);
}

// The page is taken in blocks of 64 bytes: items, blank runs, entities and tags that
// run across one or more of their ends, and the page's last bytes, which are not a
// whole block.
TEST(ComparePage, LongPagesAgreeWithTheStepsTakenOneByOne) {
    std::mt19937 random(2718);
    const std::string longBlank(150, ' ');
    const std::string longText(150, 'W');
    for (int i = 0; i < 3000; ++i) {
        std::string page = RandomPage(random, 400);
        // Long runs now and then, so that an item or a gap spans whole blocks.
        for (unsigned n = random() % 4; n > 0; --n) {
            const size_t at = page.empty() ? 0 : random() % page.size();
            page.insert(at, random() % 2 == 0 ? longBlank : longText);
        }
        const std::string stored =
            random() % 2 == 0
                ? RandomStoredFile(random)
                : CompareStepByStep(RandomPage(random, 400), "", true).value_or(SiteCheck()).bytes;
        ExpectSameAsStepByStep(page, stored, random() % 5 == 0);
    }
}

TEST(ComparePage, WhatMattersIsFoundAtEveryPlaceOfABlock) {
    const std::string fragments[] = {
        "</FrameSet>",
        "</frameset",
        "<p>  \t\n  Ab &amp;lt; \xdc &nbsp; \r\n  </p>",
        "<p>" + std::string(70, ' ') + "x" + std::string(70, '\n') + "</p>",
        "<script a='>'>ab</SCRIPT><i>t</i>",
        "<!-- > <script> -->z<b>",
        "<noscript>q",
        ">tail",
        "<",
    };
    for (const std::string& fragment : fragments) {
        for (size_t shift = 0; shift < 140; ++shift) {
            ExpectSameAsStepByStep(
                "<b>lead</b>" + std::string(shift, '.') + fragment + "<i>Last</i>", "1lead\n1x\n",
                false);
            ExpectSameAsStepByStep(std::string(shift, '>') + fragment, "", false);
        }
    }
}

TEST(ComparePage, AFramesetInAnyCaseIsNotCompared) {
    EXPECT_FALSE(ComparePage("<p>a</p></FrameSet>", "1a\n", false));
    EXPECT_TRUE(ComparePage("<p>a</p></frame set>", "1a\n", false));
}

TEST(ComparePage, AFileThatWaitsForAnAnswerDoesNotKeepThePagesMemory) {
    // A big page with one small item that changed.
    const std::string page = "<p>neu</p><div " + std::string(1 << 20, 'x') + ">";
    const std::optional<SiteCheck> check = ComparePage(page, "1alt\n", false);
    ASSERT_TRUE(check);
    ASSERT_FALSE(check->changes.empty());
    EXPECT_EQ(check->bytes, "1neu\n");
    EXPECT_LT(check->bytes.capacity(), page.size() / 2);
}
