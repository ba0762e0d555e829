// How stored lines, page items and the user's answers become the lines to store.
#include "watch/site_check.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

namespace {

struct CheckRun {
    Lines newLines;
    Lines asked;  // items the user was asked about, in order
    int items = 0;
};

CheckRun Check(const Lines& stored, const Lines& pageItems, bool newSite, bool answer = true) {
    CheckRun run;
    size_t next = 0;
    SiteCheckCallbacks callbacks;
    callbacks.beforeItem = [&run] { ++run.items; };
    callbacks.askKeepWatching = [&](const std::string& item) {
        run.asked.push_back(item);
        return answer;
    };
    run.newLines = CheckSiteItems(
        stored,
        [&](std::string& item) {
            if (next == pageItems.size()) return false;
            item = pageItems[next++];
            return true;
        },
        newSite, callbacks);
    return run;
}

}  // namespace

TEST(CheckSiteItems, NewSiteIsStoredSilentlyAllWatched) {
    const CheckRun run = Check({}, {"Eins", "zwei &amp; drei"}, true);
    EXPECT_EQ(run.newLines, (Lines{"1Eins", "1zwei & drei"}));
    EXPECT_TRUE(run.asked.empty());
    EXPECT_EQ(run.items, 2);
}

TEST(CheckSiteItems, FlagTable) {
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

TEST(CheckSiteItems, ComparesNormalisedText) {
    // Stored text was normalised when written; the page's raw entity must match it.
    const CheckRun run = Check({"1fu&ball"}, {"fu&amp;ball"}, false);
    EXPECT_EQ(run.newLines, Lines{"1fu&ball"});
    EXPECT_TRUE(run.asked.empty());
}
