// How stored lines, page items and the user's answers become the lines to store.
#include "watch/site_check.h"

#include <gtest/gtest.h>

#include "tests/support/reference_compare.h"
#include "tests/support/temp_dir_test.h"
#include "watch/alerts.h"
#include "watch/line_file.h"

using Lines = std::vector<std::string>;

namespace {

struct CheckRun {
    Lines newLines;
    Lines asked;  // items the user was asked about, in order
    ChangeList changes;
};

// Page items as the scanner hands them out; an item written "js:text" stands in code.
// The file is stored as the pass stores it, and the answer applied to it as the program
// applies it when the user has answered.
CheckRun Check(const Lines& stored, const Lines& pageItems, bool newSite, bool answer = true) {
    size_t next = 0;
    SiteCheck check = CheckSiteItems(
        std::vector<std::string_view>(stored.begin(), stored.end()),
        [&](std::string& item, bool& inCode) {
            if (next == pageItems.size()) return false;
            item = pageItems[next++];
            inCode = item.rfind("js:", 0) == 0;
            if (inCode) item.erase(0, 3);
            return true;
        },
        newSite);
    CheckRun run;
    run.changes = check.changes;
    WriteBytes("site.txt", check.bytes);
    if (!check.changes.empty()) {
        run.asked.push_back(check.changes.listed.front().now);
        std::string error;
        EXPECT_EQ(ApplyAnswer(ChangeAlert{"site", "site.txt", check.changes}, answer, error),
                  AnswerOutcome::applied)
            << error;
    }
    run.newLines = SplitLines(ReadBytes("site.txt"));
    return run;
}

class SiteCheckTest : public TempDirTest {};

}  // namespace

TEST_F(SiteCheckTest, NewSiteIsStoredSilentlyAllWatched) {
    const CheckRun run = Check({}, {"Eins", "zwei &amp; drei"}, true);
    EXPECT_EQ(run.newLines, (Lines{"1Eins", "1zwei & drei"}));
    EXPECT_TRUE(run.asked.empty());
    EXPECT_TRUE(run.changes.empty());
}

TEST_F(SiteCheckTest, FlagTable) {
    struct Case {
        const char* what;
        Lines stored, items;
        bool answer;
        Lines expected, asked;
    };
    const Case cases[] = {
        {"unchanged", {"1a", "0b"}, {"a", "b"}, true, {"1a", "0b"}, {}},
        {"part of the old text is no change",
         {"1preis 100 euro"},
         {"preis 100"},
         true,
         {"1preis 100"},
         {}},
        {"changed, kept watched",
         {"1preis 100 euro"},
         {"preis 10 euro"},
         true,
         {"1preis 10 euro"},
         {"preis 10 euro"}},
        {"changed, answered no",
         {"1preis 100 euro"},
         {"preis 10 euro"},
         false,
         {"0preis 10 euro"},
         {"preis 10 euro"}},
        {"flag 0 never alerts", {"0alt", "xalt"}, {"neu", "neu"}, true, {"0neu", "xneu"}, {}},
        {"two changes, one dialog",
         {"1a", "1b", "1c"},
         {"x", "y", "c"},
         false,
         {"0x", "1y", "1c"},
         {"x"}},
        {"fewer items drop lines", {"1a", "1b", "0c"}, {"a"}, true, {"1a"}, {}},
        {"surplus item alerts",
         {"1a"},
         {"a", "new", "more"},
         false,
         {"1a", "0new", "1more"},
         {"new"}},
        {"surplus after earlier alert", {"1a"}, {"z", "new"}, true, {"1z", "1new"}, {"z"}},
        {"empty line counts as watched 1", {"", "1b"}, {"a", "b"}, false, {"0a", "1b"}, {"a"}},
        {"empty stored file", {}, {"first", "second"}, true, {"1first", "1second"}, {"first"}},
        {"shift: first watched position whose text moved",
         {"0head", "1a", "1b"},
         {"new head", "head", "a"},
         true,
         {"0new head", "1head", "1a"},
         {"head"}},
        {"item matching the flag digit", {"1abc"}, {"1"}, true, {"11"}, {}},
    };
    for (const Case& c : cases) {
        const CheckRun run = Check(c.stored, c.items, false, c.answer);
        EXPECT_EQ(run.newLines, c.expected) << c.what;
        EXPECT_EQ(run.asked, c.asked) << c.what;
    }
}

TEST_F(SiteCheckTest, ComparesNormalisedText) {
    // Stored text was normalised when written; the page's raw entity must match it.
    const CheckRun run = Check({"1fu&ball"}, {"fu&amp;ball"}, false);
    EXPECT_EQ(run.newLines, Lines{"1fu&ball"});
    EXPECT_TRUE(run.asked.empty());
}

TEST_F(SiteCheckTest, ListsEveryChangedWatchedPositionWithBeforeAndNow) {
    using Changes = std::vector<ItemChange>;
    struct Case {
        const char* what;
        Lines stored, items;
        Changes changes;
    };
    const Case cases[] = {
        {"one change", {"1a", "1preis 100"}, {"a", "preis 90"}, {{1, "preis 100", "preis 90"}}},
        {"two changes in page order",
         {"1x", "0y", "1z"},
         {"x2", "y2", "z2"},
         {{0, "x", "x2"}, {2, "z", "z2"}}},
        {"an inserted item shifts the positions behind it",
         {"1titel", "1brot 2 euro", "1milch 1 euro"},
         {"titel", "neu: käse", "brot 2 euro", "milch 1 euro"},
         {{1, "brot 2 euro", "neu: käse"},
          {2, "milch 1 euro", "brot 2 euro"},
          {3, "", "milch 1 euro"}}},
        {"'0' lines are never listed", {"0a", "0b"}, {"x", "y"}, {}},
        {"a part of the old text is no change", {"1preis 100 euro"}, {"preis 100"}, {}},
        {"an empty line is a watched position without text", {""}, {"erstes"}, {{0, "", "erstes"}}},
    };
    for (const Case& c : cases) {
        const CheckRun run = Check(c.stored, c.items, false);
        EXPECT_EQ(run.changes.listed, c.changes) << c.what;
        EXPECT_EQ(run.changes.unlisted, 0u) << c.what;
    }
    // A new site has nothing to compare with.
    EXPECT_TRUE(Check({}, {"a", "b"}, true).changes.empty());
}

TEST_F(SiteCheckTest, APageThatChangedAllOverListsSomeAndCountsTheRest) {
    Lines stored, items;
    const int total = static_cast<int>(ChangeList::kMaxListed) + 30;
    for (int i = 0; i < total; ++i) {
        stored.push_back("1alt " + std::to_string(i));
        items.push_back("neu " + std::to_string(i));
    }
    const CheckRun run = Check(stored, items, false, false);
    ASSERT_EQ(run.changes.listed.size(), ChangeList::kMaxListed);
    EXPECT_EQ(run.changes.unlisted, 30u);
    EXPECT_EQ(run.changes.listed.back().now, "neu " + std::to_string(ChangeList::kMaxListed - 1));
    // Only the first is answered; every other position stays watched with its new text.
    EXPECT_EQ(run.newLines.front(), "0neu 0");
    EXPECT_EQ(run.newLines.back(), "1neu " + std::to_string(total - 1));
}

TEST_F(SiteCheckTest, ItemsInCodeStartUnwatchedWhereNoLineIsStored) {
    struct Case {
        const char* what;
        Lines stored, items;
        bool newSite;
        Lines expected, asked;
    };
    const Case cases[] = {
        {"new site",
         {},
         {"text", "js:var t=1", "js:color: red"},
         true,
         {"1text", "0var t=1", "0color: red"},
         {}},
        {"surplus position in code raises nothing",
         {"1text"},
         {"text", "js:token=abc"},
         false,
         {"1text", "0token=abc"},
         {}},
        {"a stored flag stays with its position",
         {"1text", "1token=abc", "0token=def"},
         {"text", "js:token=xyz", "js:token=uvw"},
         false,
         {"1text", "1token=xyz", "0token=uvw"},
         {"token=xyz"}},
        {"text beside code starts watched",
         {"1a"},
         {"a", "js:x", "b"},
         false,
         {"1a", "0x", "1b"},
         {"b"}},
    };
    for (const Case& c : cases) {
        const CheckRun run = Check(c.stored, c.items, c.newSite, true);
        EXPECT_EQ(run.newLines, c.expected) << c.what;
        EXPECT_EQ(run.asked, c.asked) << c.what;
    }
}
