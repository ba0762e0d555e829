// A whole pass through the core: item files on disk, alerts through the observer.
#include "watch/search_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/support/recording_pass_observer.h"
#include "tests/support/temp_dir_test.h"
#include "tests/support/test_server.h"

using Lines = std::vector<std::string>;

namespace {

std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
    return text;
}

class SearchPassTest : public TempDirTest {
protected:
    std::vector<std::string> sites;
    std::map<std::string, std::optional<std::string>> pages;
    RecordingPassObserver observer;
    // What each batch was asked for, and which addresses were fetched one by one.
    Lines batches;
    Lines singles;
    // Set to return nothing at all from the batch, which makes the pass sequential.
    bool batchReturnsNothing = false;

    std::optional<std::string> SiteAt(size_t i) const {
        return i < sites.size() ? std::optional<std::string>(sites[i]) : std::nullopt;
    }

    std::vector<std::optional<std::string>> FetchAll(const Lines& addresses) {
        batches.push_back(Joined(addresses));
        std::vector<std::optional<std::string>> result;
        if (batchReturnsNothing) return result;
        for (const std::string& address : addresses) {
            const auto page = pages.find(address);
            result.push_back(page == pages.end() ? std::nullopt : page->second);
        }
        return result;
    }

    std::optional<std::string> FetchOne(const std::string& address) {
        singles.push_back(address);
        return pages.at(address);
    }

    Lines Pass() {
        return RunSearchPass([this](size_t i) { return SiteAt(i); },
                             [this](const Lines& addresses) { return FetchAll(addresses); },
                             [this](const std::string& address) { return FetchOne(address); },
                             observer);
    }
};

}  // namespace

TEST_F(SearchPassTest, EmptyListDoesNothing) {
    EXPECT_TRUE(Pass().empty());
    EXPECT_TRUE(observer.events.empty());
}

TEST_F(SearchPassTest, NewSiteIsStoredLoweredAndSilent) {
    sites = {"http://a.example/x/y"};
    pages["http://a.example/x/y"] = "<html><P>Preis 100 EURO</P><b>Fu&amp;szlig;ball</b></html>";
    EXPECT_TRUE(Pass().empty());
    EXPECT_TRUE(observer.events.empty());
    EXPECT_EQ(ReadBytes("http:a.examplexy.txt"), "1preis 100 euro\n1fussball\n");
    EXPECT_EQ(observer.searching, 2);
}

TEST_F(SearchPassTest, ChangeAlertsBeepBrowserDialogInOrderAndStoresAnswer) {
    sites = {"s1"};
    WriteBytes("s1.txt", "1preis 100 euro\r\n0egal\r\n");
    pages["s1"] = "<p>Preis 10 Euro</p><p>anders</p>";
    observer.answer = false;
    Pass();
    EXPECT_EQ(observer.events, (Lines{"beep", "browser s1", "ask s1 preis 10 euro"}));
    EXPECT_EQ(ReadBytes("s1.txt"), "0preis 10 euro\n0anders\n");
}

TEST_F(SearchPassTest, FailedDownloadsAreListedInOrderAndFilesKept) {
    sites = {"bad1", "good", "bad2", "bad3"};
    pages = {{"bad1", std::nullopt},
             {"good", "<p>x</p>"},
             {"bad2", std::nullopt},
             {"bad3", std::nullopt}};
    WriteBytes("bad2.txt", "1kept\n");
    EXPECT_EQ(Pass(), (Lines{"bad1", "bad2", "bad3"}));
    EXPECT_EQ(ReadBytes("bad2.txt"), "1kept\n");
    // A failed first download leaves no file, so the site is still new next time.
    EXPECT_FALSE(std::filesystem::exists("bad1.txt"));
    pages["bad1"] = "<p>first</p>";
    Pass();
    EXPECT_EQ(ReadBytes("bad1.txt"), "1first\n");
    EXPECT_TRUE(observer.events.empty());
}

TEST_F(SearchPassTest, FailureThenSuccessComparesWithLinesStoredBefore) {
    sites = {"s"};
    WriteBytes("s.txt", "1alt\n");
    pages["s"] = std::nullopt;
    Pass();
    pages["s"] = "<p>neu</p>";
    Pass();
    EXPECT_EQ(observer.events, (Lines{"beep", "browser s", "ask s neu"}));
}

TEST_F(SearchPassTest, PageWithoutItemsKeepsTheFileAndItsFlags) {
    // Headers only, a body that is no markup, markup without text: none of them says
    // anything about the items, so the user's flags must survive them.
    for (const char* page : {"", "binary\x01\x02 without tags", "<html><body></body></html>"}) {
        sites = {"s", "new"};
        pages["s"] = page;
        pages["new"] = page;
        WriteBytes("s.txt", "0preis\n1rest\n");
        EXPECT_TRUE(Pass().empty());
        EXPECT_EQ(ReadBytes("s.txt"), "0preis\n1rest\n") << page;
        // A new site stays new: an empty file would make its first items look changed.
        EXPECT_FALSE(std::filesystem::exists("new.txt")) << page;
    }
    // The next real page is compared with the flags as the user left them.
    pages["s"] = "<p>anders</p><p>rest</p>";
    Pass();
    EXPECT_TRUE(observer.events.empty());
    EXPECT_EQ(ReadBytes("s.txt"), "0anders\n1rest\n");
}

TEST_F(SearchPassTest, AddressWithAZeroByteFailsAndTouchesNothing) {
    using std::string_literals::operator""s;
    const std::string address = "site\0/../websites"s;
    sites = {address, "ok"};
    pages["ok"] = "<p>ok</p>";
    WriteBytes("site", "1untouched\n");
    WriteBytes("websites.txt", "list\n");
    EXPECT_EQ(Pass(), Lines{address});
    // Cut at the zero, the address would name the file "site" and the site list.
    EXPECT_EQ(ReadBytes("site"), "1untouched\n");
    EXPECT_EQ(ReadBytes("websites.txt"), "list\n");
    EXPECT_EQ(ReadBytes("ok.txt"), "1ok\n");
    EXPECT_TRUE(observer.events.empty());
}

TEST_F(SearchPassTest, FramesetPageIsReportedAndNotStored) {
    sites = {"f", "g"};
    pages["f"] = "<FRAMESET><frame src=a></FRAMESET>";
    pages["g"] = "<p>ok</p>";
    WriteBytes("f.txt", "1old\n");
    Pass();
    EXPECT_EQ(observer.events, Lines{"frameset f"});
    EXPECT_EQ(ReadBytes("f.txt"), "1old\n");
    EXPECT_EQ(ReadBytes("g.txt"), "1ok\n");
}

TEST_F(SearchPassTest, OneDialogPerSiteAndPass) {
    sites = {"a", "b"};
    WriteBytes("a.txt", "1x\n1y\n");
    WriteBytes("b.txt", "1z\n");
    pages["a"] = "<p>x2</p><p>y2</p>";
    pages["b"] = "<p>z2</p>";
    Pass();
    EXPECT_EQ(observer.events,
              (Lines{"beep", "browser a", "ask a x2", "beep", "browser b", "ask b z2"}));
}

TEST_F(SearchPassTest, EmptyItemFileComparesEveryPositionWithOne) {
    sites = {"e"};
    WriteBytes("e.txt", "");
    pages["e"] = "<p>a</p><p>b</p>";
    Pass();
    EXPECT_EQ(observer.events, (Lines{"beep", "browser e", "ask e a"}));
    EXPECT_EQ(ReadBytes("e.txt"), "1a\n1b\n");
}

TEST_F(SearchPassTest, SiteListIsReadAgainBeforeEverySite) {
    sites = {"a"};
    pages["a"] = "<p>new</p>";
    pages["b"] = "<p>two</p>";
    WriteBytes("a.txt", "1old\n");
    // The list grows while the first site's dialog is open.
    observer.whileAsking = [this] { sites.push_back("b"); };
    Pass();
    EXPECT_EQ(ReadBytes("b.txt"), "1two\n");
    EXPECT_EQ(batches, Lines{"a"});
    EXPECT_EQ(singles, Lines{"b"});
}

TEST_F(SearchPassTest, SitesListedAtTheStartAreFetchedInOneBatch) {
    sites = {"a", "b", "d"};
    pages = {{"a", "<p>one</p>"}, {"b", std::nullopt}, {"d", "<p>three</p>"}};
    EXPECT_EQ(Pass(), Lines{"b"});
    EXPECT_EQ(batches, Lines{"a b d"});
    EXPECT_TRUE(singles.empty());
    EXPECT_EQ(ReadBytes("a.txt"), "1one\n");
    EXPECT_EQ(ReadBytes("d.txt"), "1three\n");
}

TEST_F(SearchPassTest, EmptyListAsksForAnEmptyBatch) {
    Pass();
    EXPECT_EQ(batches, Lines{""});
    EXPECT_TRUE(singles.empty());
}

TEST_F(SearchPassTest, SitesTheBatchLeftOutAreFetchedOneByOneWithTheSameOutcome) {
    sites = {"a", "bad", "f", "d"};
    pages = {{"a", "<p>neu</p>"},
             {"bad", std::nullopt},
             {"f", "<frameset></frameset>"},
             {"d", "<p>x</p>"}};
    WriteBytes("a.txt", "1alt\n");
    batchReturnsNothing = true;
    EXPECT_EQ(Pass(), Lines{"bad"});
    EXPECT_EQ(singles, (Lines{"a", "bad", "f", "d"}));
    EXPECT_EQ(observer.events, (Lines{"beep", "browser a", "ask a neu", "frameset f"}));
    EXPECT_EQ(ReadBytes("a.txt"), "1neu\n");
    EXPECT_EQ(ReadBytes("d.txt"), "1x\n");
}

// The list as it is once the dialog for "a", the first site, has been answered.
struct ListChange {
    const char* name;
    Lines after;
    Lines singles;
};

// Keeps test names short: the case's name, not a dump of its bytes.
void PrintTo(const ListChange& change, std::ostream* out) { *out << change.name; }

class SearchPassListChangeTest : public SearchPassTest,
                                 public ::testing::WithParamInterface<ListChange> {};

TEST_P(SearchPassListChangeTest, AddressesNoLongerAtTheirPlaceAreFetchedAgainAlone) {
    const ListChange& change = GetParam();
    sites = {"a", "b", "d"};
    for (const char* name : {"a", "b", "d", "x"}) pages[name] = std::string("<p>") + name + "</p>";
    WriteBytes("a.txt", "1old\n");
    observer.whileAsking = [this, &change] { sites = change.after; };
    Pass();
    EXPECT_EQ(batches, Lines{"a b d"});
    EXPECT_EQ(singles, change.singles);
    // Every site still listed when its turn came is stored with its own page, never
    // with the page fetched for whatever was at its place before.
    for (const char* name : {"a", "b", "d", "x"}) {
        const bool listed =
            std::find(change.after.begin(), change.after.end(), name) != change.after.end();
        const std::string file = std::string(name) + ".txt";
        EXPECT_EQ(std::filesystem::exists(file), listed) << name;
        if (listed) {
            EXPECT_EQ(ReadBytes(file), std::string("1") + name + "\n") << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SearchPassListChangeTest,
    ::testing::Values(ListChange{"unchanged", {"a", "b", "d"}, {}},
                      ListChange{"replacedLater", {"a", "b", "x"}, {"x"}},
                      ListChange{"appended", {"a", "b", "d", "x"}, {"x"}},
                      ListChange{"removed", {"a", "b"}, {}},
                      ListChange{"insertedBefore", {"a", "x", "b", "d"}, {"x", "b", "d"}},
                      ListChange{"swapped", {"a", "d", "b"}, {"d", "b"}}),
    [](const ::testing::TestParamInfo<ListChange>& info) { return info.param.name; });

TEST_F(SearchPassTest, UnwritableItemFileIsReported) {
    sites = {"d"};
    std::filesystem::create_directory("d.txt");
    pages["d"] = "<p>x</p>";
    Pass();
    ASSERT_FALSE(observer.events.empty());
    EXPECT_EQ(observer.events.back().rfind("file error", 0), 0u) << observer.events.back();
}

TEST_F(SearchPassTest, UnreadableItemFileIsReportedAndComparedAsEmpty) {
    // A link to itself cannot be read: the site is known, but nothing is stored for it,
    // so its first item is compared with "1" and raises the dialog.
    sites = {"u"};
    std::filesystem::create_symlink("u.txt", "u.txt");
    pages["u"] = "<p>a</p><p>b</p>";
    observer.answer = false;
    Pass();
    ASSERT_EQ(observer.events.size(), 4u);
    EXPECT_EQ(observer.events[0].rfind("file error", 0), 0u) << observer.events[0];
    EXPECT_EQ(observer.events[1], "beep");
    EXPECT_EQ(observer.events[2], "browser u");
    EXPECT_EQ(observer.events[3], "ask u a");
    EXPECT_EQ(ReadBytes("u.txt"), "0a\n1b\n");
}

TEST_F(SearchPassTest, DownloadsThroughThePageClient) {
    TestServer server;
    server.Start();
    server.SetPage("/p", "<p>Hallo</p>");
    EXPECT_EQ(DownloadPage(server.Url("/p")), std::optional<std::string>("<p>Hallo</p>"));
    EXPECT_EQ(DownloadPage(server.Url("/missing")),
              std::optional<std::string>("<html><body>not here</body></html>"));
    EXPECT_EQ(DownloadPage("http://127.0.0.1:1/refused"), std::nullopt);
}
