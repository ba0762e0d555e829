// A whole pass through the core: item files on disk, alerts through the observer.
#include "watch/search_pass.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/temp_dir_test.h"
#include "tests/support/test_server.h"

using Lines = std::vector<std::string>;

namespace {

class RecordingObserver : public SearchPassObserver {
public:
    Lines events;
    bool answer = true;
    int searching = 0;

    void ShowSearching() override { ++searching; }
    void Beep() override { events.push_back("beep"); }
    void OpenBrowser(const std::string& address) override {
        events.push_back("browser " + address);
    }
    bool AskKeepWatching(const std::string& address, const std::string& item) override {
        events.push_back("ask " + address + " " + item);
        return answer;
    }
    void ReportFrameset(const std::string& address) override {
        events.push_back("frameset " + address);
    }
    void ReportFileError(const std::string& message) override {
        events.push_back("file error " + message);
    }
};

class SearchPassTest : public TempDirTest {
protected:
    std::vector<std::string> sites;
    std::map<std::string, std::optional<std::string>> pages;
    RecordingObserver observer;

    Lines Pass() {
        return RunSearchPass(
            [this](size_t i) {
                return i < sites.size() ? std::optional<std::string>(sites[i]) : std::nullopt;
            },
            [this](const std::string& address) { return pages.at(address); }, observer);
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
    pages["a"] = "<p>1</p>";
    pages["b"] = "<p>2</p>";
    // The list grows while the first site is being looked at.
    auto fetch = [this](const std::string& address) {
        if (address == "a") sites.push_back("b");
        return pages.at(address);
    };
    RunSearchPass(
        [this](size_t i) {
            return i < sites.size() ? std::optional<std::string>(sites[i]) : std::nullopt;
        },
        fetch, observer);
    EXPECT_TRUE(std::filesystem::exists("b.txt"));
}

TEST_F(SearchPassTest, UnwritableItemFileIsReported) {
    sites = {"d"};
    std::filesystem::create_directory("d.txt");
    pages["d"] = "<p>x</p>";
    Pass();
    ASSERT_FALSE(observer.events.empty());
    EXPECT_EQ(observer.events.back().rfind("file error", 0), 0u) << observer.events.back();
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
