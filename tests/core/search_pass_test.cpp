// A whole pass through the core: item files on disk, alerts through the observer.
#include "watch/search_pass.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/recording_pass_observer.h"
#include "tests/support/temp_dir_test.h"
#include "watch/item_file.h"

using Lines = std::vector<std::string>;
using Known = std::vector<PageValidators>;
using Reason = DownloadFailure::Reason;

namespace {

std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
    return text;
}

FetchResult Page(const std::string& text, const std::string& contentType = "text/html") {
    return FetchResult{text, std::nullopt, contentType};
}
FetchResult Failed(Reason reason, long status = 0) {
    return FetchResult{{}, DownloadFailure{reason, status, {}}, {}};
}

// Passes over a list with pages from a table. The pages arrive last first, so that a
// pass that told the user in the order of arrival rather than of the list would show it.
class SearchPassTest : public TempDirTest {
protected:
    Lines sites;
    std::map<std::string, FetchResult> pages;
    RecordingPassObserver observer;
    Lines batches;  // what each download batch was asked for

    // A pass, and then its alerts told one after the other.
    PassResult PassAndTell() {
        PassResult result = RunSearchPass(
            sites,
            [this](const Lines& addresses, const Known&, const PageArrival& arrived) {
                batches.push_back(Joined(addresses));
                for (size_t i = addresses.size(); i-- > 0;) {
                    const auto page = pages.find(addresses[i]);
                    arrived(i, page == pages.end() ? Failed(Reason::refused) : page->second);
                }
            },
            observer);
        observer.PresentAll(result);
        return result;
    }
    std::vector<FailedSite> PassWithReasons() { return PassAndTell().failed; }
    // The addresses whose download failed.
    Lines Pass() {
        Lines failed;
        for (const FailedSite& site : PassWithReasons()) failed.push_back(site.address);
        return failed;
    }
};

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

}  // namespace

TEST_F(SearchPassTest, EmptyListDoesNothing) {
    EXPECT_TRUE(Pass().empty());
    EXPECT_TRUE(observer.events.empty());
}

TEST_F(SearchPassTest, NewSiteIsStoredLoweredAndSilent) {
    sites = {"http://a.example/x/y"};
    pages["http://a.example/x/y"] =
        Page("<html><P>Preis 100 EURO</P><b>Fu&amp;szlig;ball</b></html>");
    EXPECT_TRUE(Pass().empty());
    EXPECT_TRUE(observer.events.empty());
    EXPECT_EQ(ReadBytes("http:a.examplexy.txt"), "1preis 100 euro\n1fussball\n");
}

TEST_F(SearchPassTest, ChangeAlertsBeepBrowserDialogInOrderAndStoresAnswer) {
    sites = {"s1"};
    WriteBytes("s1.txt", "1preis 100 euro\r\n0egal\r\n");
    pages["s1"] = Page("<p>Preis 10 Euro</p><p>anders</p>");
    observer.answer = false;
    Pass();
    EXPECT_EQ(observer.events, (Lines{"beep", "browser s1", "ask s1 preis 10 euro"}));
    EXPECT_EQ(ReadBytes("s1.txt"), "0preis 10 euro\n0anders\n");
}

TEST_F(SearchPassTest, TheDialogIsToldEveryChangedWatchedPositionWithBeforeAndNow) {
    sites = {"s"};
    WriteBytes("s.txt", "1titel\n1brot 2 euro\n0egal\n1milch 1 euro\n");
    pages["s"] = Page("<h1>Titel</h1><p>Brot 3 Euro</p><p>anders</p><p>Milch 2 Euro</p>");
    Pass();
    ASSERT_EQ(observer.asked.size(), 1u);
    EXPECT_EQ(observer.asked[0].listed,
              (std::vector<ItemChange>{{1, "brot 2 euro", "brot 3 euro"},
                                       {3, "milch 1 euro", "milch 2 euro"}}));
    // The others keep being stored watched, with their new text.
    EXPECT_EQ(ReadBytes("s.txt"), "1titel\n1brot 3 euro\n0anders\n1milch 2 euro\n");
}

TEST_F(SearchPassTest, FailedDownloadsAreListedInOrderWithTheirReasonAndFilesKept) {
    sites = {"bad1", "good", "bad2", "bad3"};
    pages = {{"bad1", Failed(Reason::hostNotFound)},
             {"good", Page("<p>x</p>")},
             {"bad2", Failed(Reason::serverError, 503)},
             {"bad3", Failed(Reason::timedOut)}};
    WriteBytes("bad2.txt", "1kept\n");
    EXPECT_EQ(PassWithReasons(), (std::vector<FailedSite>{{"bad1", {Reason::hostNotFound, 0, {}}},
                                                          {"bad2", {Reason::serverError, 503, {}}},
                                                          {"bad3", {Reason::timedOut, 0, {}}}}));
    EXPECT_EQ(ReadBytes("bad2.txt"), "1kept\n");
    // A failed first download leaves no file, so the site is still new next time.
    EXPECT_FALSE(std::filesystem::exists("bad1.txt"));
    pages["bad1"] = Page("<p>first</p>");
    Pass();
    EXPECT_EQ(ReadBytes("bad1.txt"), "1first\n");
    EXPECT_TRUE(observer.events.empty());
}

TEST_F(SearchPassTest, FailureThenSuccessComparesWithLinesStoredBefore) {
    sites = {"s"};
    WriteBytes("s.txt", "1alt\n");
    pages["s"] = Failed(Reason::serverError, 500);
    Pass();
    EXPECT_EQ(ReadBytes("s.txt"), "1alt\n");
    pages["s"] = Page("<p>neu</p>");
    Pass();
    EXPECT_EQ(observer.events, (Lines{"beep", "browser s", "ask s neu"}));
}

TEST_F(SearchPassTest, PageWithoutItemsKeepsTheFileAndItsFlags) {
    // Headers only, a body that is no markup, markup without text: none of them says
    // anything about the items, so the user's flags must survive them.
    for (const char* page : {"", "binary\x01\x02 without tags", "<html><body></body></html>"}) {
        sites = {"s", "new"};
        pages["s"] = Page(page);
        pages["new"] = Page(page);
        WriteBytes("s.txt", "0preis\n1rest\n");
        EXPECT_TRUE(Pass().empty());
        EXPECT_EQ(ReadBytes("s.txt"), "0preis\n1rest\n") << page;
        // A new site stays new: an empty file would make its first items look changed.
        EXPECT_FALSE(std::filesystem::exists("new.txt")) << page;
    }
    // The next real page is compared with the flags as the user left them.
    pages["s"] = Page("<p>anders</p><p>rest</p>");
    Pass();
    EXPECT_TRUE(observer.events.empty());
    EXPECT_EQ(ReadBytes("s.txt"), "0anders\n1rest\n");
}

TEST_F(SearchPassTest, AnAnswerWithoutReadableTextFailsAndLeavesTheFileUntouched) {
    using std::string_literals::operator""s;
    struct Case {
        const char* name;
        FetchResult answer;
    };
    const Case cases[] = {
        {"an image", Page("\x89PNG<p>looks like an item</p>", "image/png")},
        {"a PDF", Page("%PDF-1.7 <p>x</p>", "application/pdf")},
        {"binary data", Page("<p>x</p>", "application/octet-stream")},
        {"a zero byte before the first item", Page("GIF89a\0<p>x</p>"s)},
        // UTF-16 without its mark and without a label: its text ends at the first zero.
        {"UTF-16 nobody said", Page("<\0p\0>\0n\0e\0u\0<\0/\0p\0>\0"s)},
    };
    for (const Case& c : cases) {
        // "s/" shares s.txt and is compared after "s", from the page held for it.
        sites = {"s", "s/", "new"};
        for (const std::string& site : sites) pages[site] = c.answer;
        WriteBytes("s.txt", "0preis\n1rest\n");
        const struct stat before = StatOf("s.txt");
        const PassResult result = PassAndTell();
        const DownloadFailure noText{Reason::noReadableText, 0, {}};
        EXPECT_EQ(result.failed,
                  (std::vector<FailedSite>{{"s", noText}, {"s/", noText}, {"new", noText}}))
            << c.name;
        ASSERT_EQ(result.states.size(), 3u) << c.name;
        for (const auto& [address, state] : result.states) {
            EXPECT_EQ(state.outcome, SiteOutcome::failed) << c.name << " " << address;
            EXPECT_EQ(state.failure, noText) << c.name << " " << address;
        }
        EXPECT_TRUE(observer.events.empty()) << c.name;
        const struct stat after = StatOf("s.txt");
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << c.name;
        EXPECT_EQ(ReadBytes("s.txt"), "0preis\n1rest\n") << c.name;
        EXPECT_FALSE(std::filesystem::exists("new.txt")) << c.name;
    }
    // A page of text again is compared with the flags as the user left them.
    sites = {"s"};
    pages["s"] = Page("<p>anders</p><p>rest</p>");
    EXPECT_TRUE(Pass().empty());
    EXPECT_TRUE(observer.events.empty());
    EXPECT_EQ(ReadBytes("s.txt"), "0anders\n1rest\n");
}

TEST_F(SearchPassTest, AUtf16PageIsComparedInUtf8AndItsChangeFound) {
    using std::string_literals::operator""s;
    // "<p>Köln 4,60 €</p>" in UTF-16 as Windows writes it: its mark, then little endian.
    const std::string before =
        "\xff\xfe<\0p\0>\0K\0\xf6\0l\0n\0 \0004\0,\0006\0000\0 \0\xac\x20<\0/\0p\0>\0"s;
    sites = {"s"};
    pages["s"] = Page(before);
    Pass();
    EXPECT_EQ(ReadBytes("s.txt"), "1k\xc3\xb6ln 4,60 \xe2\x82\xac\n");
    std::string after = before;
    after[before.find("6\0"s)] = '9';  // 4,90 €
    pages["s"] = Page(after);
    Pass();
    EXPECT_EQ(observer.events, (Lines{"beep", "browser s", "ask s k\xc3\xb6ln 4,90 \xe2\x82\xac"}));
    EXPECT_EQ(ReadBytes("s.txt"), "1k\xc3\xb6ln 4,90 \xe2\x82\xac\n");
}

TEST_F(SearchPassTest, APasswordGoesToTheServerButIntoNoFileNameNorTheHistory) {
    const std::string site = "http://anna:geheim@host/x";
    const std::string failing = "http://bert:streng@other/y";
    sites = {site, failing};
    WriteBytes(ItemFileName(site), "1alt\n");
    pages[site] = Page("<p>neu</p>");
    const PassResult result = PassAndTell();
    // The request, the browser and the alert keep the whole address: logging in needs it.
    EXPECT_EQ(batches, Lines{site + " " + failing});
    EXPECT_EQ(observer.events, (Lines{"beep", "browser " + site, "ask " + site + " neu"}));
    EXPECT_EQ(result.failed, (std::vector<FailedSite>{{failing, {Reason::refused, 0, {}}}}));
    const std::vector<HistoryEntry> history = HistoryOf(result, "2024-05-01 10:00:00");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].address, "http://anna:\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2@host/x");
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        EXPECT_EQ(entry.path().string().find("geheim"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(ReadBytes("http:anna@hostx.txt"), "1neu\n");
}

TEST_F(SearchPassTest, AFileNamedWithThePasswordIsTakenOverWithItsFlagsBeforeTheCompare) {
    const std::string site = "http://anna:geheim@host/x";
    const std::string samePage = "http://anna:neu@host/x";  // the password changed since
    WriteBytes("http:anna:geheim@hostx.txt", "0preis\n1rest\n");
    WriteBytes("http:anna:neu@hostx.txt", "1from the other password\n");
    sites = {site, samePage};
    pages[site] = Page("<p>anders</p><p>rest</p>");
    pages[samePage] = Page("<p>anders</p><p>rest</p>");
    EXPECT_TRUE(Pass().empty());
    // The first site's flags came along; the second compared with what the first stored.
    EXPECT_TRUE(observer.events.empty());
    EXPECT_EQ(ReadBytes("http:anna@hostx.txt"), "0anders\n1rest\n");
    EXPECT_FALSE(std::filesystem::exists("http:anna:geheim@hostx.txt"));
    // The file of the other password is no longer used, but kept as it was.
    EXPECT_EQ(ReadBytes("http:anna:neu@hostx.txt"), "1from the other password\n");
}

TEST_F(SearchPassTest, AddressWithAZeroByteFailsUnfetchedAndTouchesNothing) {
    using std::string_literals::operator""s;
    const std::string address = "site\0/../websites"s;
    sites = {address, "ok"};
    pages["ok"] = Page("<p>ok</p>");
    WriteBytes("site", "1untouched\n");
    WriteBytes("websites.txt", "list\n");
    EXPECT_EQ(PassWithReasons(), (std::vector<FailedSite>{{address, {Reason::zeroByte, 0, {}}}}));
    EXPECT_EQ(batches, Lines{"ok"});
    // Cut at the zero, the address would name the file "site" and the site list.
    EXPECT_EQ(ReadBytes("site"), "1untouched\n");
    EXPECT_EQ(ReadBytes("websites.txt"), "list\n");
    EXPECT_EQ(ReadBytes("ok.txt"), "1ok\n");
    EXPECT_TRUE(observer.events.empty());
}

TEST_F(SearchPassTest, FramesetPageIsReportedAndNotStored) {
    sites = {"f", "g"};
    pages["f"] = Page("<FRAMESET><frame src=a></FRAMESET>");
    pages["g"] = Page("<p>ok</p>");
    WriteBytes("f.txt", "1old\n");
    Pass();
    EXPECT_EQ(observer.events, Lines{"frameset f"});
    EXPECT_EQ(ReadBytes("f.txt"), "1old\n");
    EXPECT_EQ(ReadBytes("g.txt"), "1ok\n");
}

TEST_F(SearchPassTest, OneDialogPerSiteAndPassInListOrder) {
    sites = {"a", "b"};
    WriteBytes("a.txt", "1x\n1y\n");
    WriteBytes("b.txt", "1z\n");
    pages["a"] = Page("<p>x2</p><p>y2</p>");
    pages["b"] = Page("<p>z2</p>");
    Pass();
    EXPECT_EQ(batches, Lines{"a b"});
    EXPECT_EQ(observer.events,
              (Lines{"beep", "browser a", "ask a x2", "beep", "browser b", "ask b z2"}));
}

TEST_F(SearchPassTest, EmptyItemFileComparesEveryPositionWithOne) {
    sites = {"e"};
    WriteBytes("e.txt", "");
    pages["e"] = Page("<p>a</p><p>b</p>");
    Pass();
    EXPECT_EQ(observer.events, (Lines{"beep", "browser e", "ask e a"}));
    EXPECT_EQ(ReadBytes("e.txt"), "1a\n1b\n");
}

TEST_F(SearchPassTest, SitesSharingAnItemFileAreComparedOneAfterTheOther) {
    // "news" and "news/" share news.txt: the second compares with what the first stored.
    sites = {"news", "news/"};
    WriteBytes("news.txt", "1alt\n");
    pages["news"] = Page("<p>neu</p>");
    pages["news/"] = Page("<p>neu</p>");
    Pass();
    EXPECT_EQ(observer.events, (Lines{"beep", "browser news", "ask news neu"}));
    EXPECT_EQ(ReadBytes("news.txt"), "1neu\n");
}

TEST_F(SearchPassTest, AnUnchangedPageLeavesItsFileUntouchedAndAChangedOneIsWritten) {
    sites = {"same", "other"};
    pages["same"] = Page("<p>eins</p><p>zwei</p>");
    pages["other"] = Page("<p>alt</p>");
    Pass();
    WriteBytes("same.txt", "1eins\n0zwei\n");  // as the user left it
    const struct stat sameBefore = StatOf("same.txt");
    const struct stat otherBefore = StatOf("other.txt");
    ::chmod("other.txt", 0640);

    pages["other"] = Page("<p>alt</p><p>neu</p>");
    Pass();
    const struct stat sameAfter = StatOf("same.txt");
    EXPECT_EQ(sameAfter.st_ino, sameBefore.st_ino);
    EXPECT_EQ(sameAfter.st_mtim.tv_sec, sameBefore.st_mtim.tv_sec);
    EXPECT_EQ(sameAfter.st_mtim.tv_nsec, sameBefore.st_mtim.tv_nsec);
    EXPECT_EQ(ReadBytes("same.txt"), "1eins\n0zwei\n");
    // The changed one is replaced by a new file, which keeps the old one's mode.
    const struct stat otherAfter = StatOf("other.txt");
    EXPECT_NE(otherAfter.st_ino, otherBefore.st_ino);
    EXPECT_EQ(otherAfter.st_mode & 0777, 0640u);
    EXPECT_EQ(ReadBytes("other.txt"), "1alt\n1neu\n");
}

TEST_F(SearchPassTest, UnwritableItemFileIsReported) {
    sites = {"d"};
    std::filesystem::create_directory("d.txt");
    pages["d"] = Page("<p>x</p>");
    Pass();
    // Told while the pass runs, before anything that waits for the user.
    ASSERT_FALSE(observer.events.empty());
    EXPECT_EQ(observer.events.front().rfind("file error", 0), 0u) << observer.events.front();
}

TEST_F(SearchPassTest, UnreadableItemFileIsReportedAndLeftAlone) {
    // A link to itself cannot be read, and a file over the page limit is not read: either may
    // still hold the user's flags. Comparing with nothing would raise an alarm, and
    // storing the page would lose the flags.
    sites = {"u"};
    std::filesystem::create_symlink("u.txt", "u.txt");
    pages["u"] = Page("<p>a</p><p>b</p>");
    Pass();
    ASSERT_EQ(observer.events.size(), 1u);
    EXPECT_EQ(observer.events[0].rfind("file error", 0), 0u) << observer.events[0];
    EXPECT_TRUE(std::filesystem::is_symlink("u.txt"));
    // An empty file is readable: it has no lines, and its first item is a change.
    std::filesystem::remove("u.txt");
    WriteBytes("u.txt", "");
    observer.events.clear();
    Pass();
    EXPECT_EQ(observer.events, (Lines{"beep", "browser u", "ask u a"}));
}

TEST_F(SearchPassTest, ItemsInScriptsAndStylesStartUnwatched) {
    struct Case {
        const char* what;
        const char* page;
        const char* file;  // after the site's first pass
    };
    const Case cases[] = {
        {"inline script with '<' inside",
         "<p>Preis</p><script>if (a<b) { x = 'c' }</script><p>Ende</p>", "1preis\n0if (a\n1ende\n"},
        {"style block", "<style>p { color: red }</style><p>Text</p>", "0p { color: red }\n1text\n"},
        {"nested quotes",
         "<script type=\"text/javascript\" data-note='a>b'>document.write(\"<p>'x'</p>\")"
         "</script><p>Sichtbar</p>",
         "0b'>document.write(\"\n0'x'\n0\")\n1sichtbar\n"},
        {"unclosed script at the end", "<p>Oben</p><script>if (a<b) c();", "1oben\n0if (a\n"},
        {"upper-case tags", "<SCRIPT>var T=1</SCRIPT><P>Hallo</P>", "0var t=1\n1hallo\n"},
        {"noscript", "<noscript><p>Bitte JavaScript einschalten</p></noscript><p>Inhalt</p>",
         "0bitte javascript einschalten\n1inhalt\n"},
        {"a script in a comment is none", "<!-- <script> --><p>Text</p>", "1-->\n1text\n"},
        {"no scripts", "<p>a</p><p>b</p>", "1a\n1b\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("s.txt");
        sites = {"s"};
        pages["s"] = Page(c.page);
        Pass();
        EXPECT_EQ(ReadBytes("s.txt"), c.file) << c.what;
    }
    EXPECT_TRUE(observer.events.empty());
}

TEST_F(SearchPassTest, AnEmptyStoredLineIsAPositionWithNothingStoredInCodeAndOutside) {
    // Only a file edited by hand holds an empty line. It stores nothing, so the position
    // takes the flag a new position takes: unwatched in code, watched elsewhere, where
    // the stored "line" then holds nothing of the item.
    struct Case {
        const char* what;
        const char* page;
        const char* file;  // after the pass
        Lines events;
    };
    const Case cases[] = {
        {"in a script", "<p>a</p><script>x</script>", "1a\n0x\n", {}},
        {"in the page's text", "<p>a</p><p>x</p>", "1a\n1x\n", {"beep", "browser s", "ask s x"}},
    };
    for (const Case& c : cases) {
        WriteBytes("s.txt", "1a\n\n");
        sites = {"s"};
        pages["s"] = Page(c.page);
        observer.events.clear();
        Pass();
        EXPECT_EQ(ReadBytes("s.txt"), c.file) << c.what;
        EXPECT_EQ(observer.events, c.events) << c.what;
    }
}

TEST_F(SearchPassTest, AScriptThatChangesOnEveryAnswerRaisesNoDialog) {
    sites = {"s"};
    for (const char* token : {"a1f3", "b2e4", "c3d5"}) {
        pages["s"] = Page(std::string("<p>Preis 1 Euro</p><script>window.csrf='") + token +
                          "'; var t=Date.now()</script>");
        Pass();
        EXPECT_TRUE(observer.events.empty()) << token;
    }
    EXPECT_EQ(ReadBytes("s.txt"), "1preis 1 euro\n0window.csrf='c3d5'; var t=date.now()\n");
    // The user may still watch it: a tick there is carried like any other.
    WriteBytes("s.txt", "1preis 1 euro\n1window.csrf='c3d5'; var t=date.now()\n");
    pages["s"] = Page("<p>Preis 1 Euro</p><script>window.csrf='d4c6'; var t=Date.now()</script>");
    Pass();
    EXPECT_EQ(observer.events.size(), 3u);
}

TEST_F(SearchPassTest, EveryFileIsWrittenBeforeAnyoneIsAskedAndALateAnswerLandsOrIsDropped) {
    sites = {"a", "b"};
    WriteBytes("a.txt", "1preis 1 euro\n0egal\n");
    WriteBytes("b.txt", "1alt\n");
    pages["a"] = Page("<p>Preis 2 Euro</p><p>anders</p>");
    pages["b"] = Page("<p>neu</p>");
    const PassResult first = RunSearchPass(
        sites,
        [this](const Lines& addresses, const Known&, const PageArrival& arrived) {
            for (size_t i = 0; i < addresses.size(); ++i) arrived(i, pages.at(addresses[i]));
        },
        observer);
    // Nobody has been asked yet, and every file holds the page, changes still watched.
    EXPECT_TRUE(observer.events.empty());
    EXPECT_EQ(ReadBytes("a.txt"), "1preis 2 euro\n0anders\n");
    EXPECT_EQ(ReadBytes("b.txt"), "1neu\n");
    ASSERT_EQ(first.alerts.size(), 2u);

    // Before the answers come, a later pass finds b changed again.
    pages["b"] = Page("<p>neuer</p>");
    const PassResult second = RunSearchPass(
        {"b"},
        [this](const Lines&, const Known&, const PageArrival& arrived) {
            arrived(0, pages.at("b"));
        },
        observer);
    observer.answer = false;
    observer.PresentAll(first);
    // a's answer lands; b's is stale: the line no longer holds what its dialog showed.
    EXPECT_EQ(ReadBytes("a.txt"), "0preis 2 euro\n0anders\n");
    EXPECT_EQ(ReadBytes("b.txt"), "1neuer\n");
    observer.PresentAll(second);
    EXPECT_EQ(ReadBytes("b.txt"), "0neuer\n");
    EXPECT_EQ(observer.events,
              (Lines{"beep", "browser a", "ask a preis 2 euro", "beep", "browser b", "ask b neu",
                     "beep", "browser b", "ask b neuer"}));
}

TEST_F(SearchPassTest, EachSitesStateCountsTheItemsStoredOrThePositionsChanged) {
    sites = {"http://a.example/", "http://b.example/", "http://c.example/"};
    pages["http://a.example/"] = Page("<p>eins</p><p>zwei</p><p>drei</p>");
    pages["http://b.example/"] = Page("<p>x</p>");
    const auto statesOf = [this] {
        const PassResult result = RunSearchPass(
            sites,
            [this](const Lines& addresses, const Known&, const PageArrival& arrived) {
                for (size_t i = 0; i < addresses.size(); ++i) {
                    const auto page = pages.find(addresses[i]);
                    arrived(i, page == pages.end() ? Failed(Reason::refused) : page->second);
                }
            },
            observer);
        std::vector<std::tuple<std::string, SiteOutcome, size_t>> states;
        for (const auto& [address, state] : result.states) {
            states.emplace_back(address, state.outcome, state.count);
        }
        return states;
    };
    using State = std::tuple<std::string, SiteOutcome, size_t>;
    EXPECT_EQ(statesOf(), (std::vector<State>{{"http://a.example/", SiteOutcome::newSite, 3},
                                              {"http://b.example/", SiteOutcome::newSite, 1},
                                              {"http://c.example/", SiteOutcome::failed, 0}}));
    pages["http://b.example/"] = Page("<p>y</p><p>x</p>");
    EXPECT_EQ(statesOf(), (std::vector<State>{{"http://a.example/", SiteOutcome::unchanged, 0},
                                              {"http://b.example/", SiteOutcome::changed, 2},
                                              {"http://c.example/", SiteOutcome::failed, 0}}));
}

// The last site's big page arrives first and keeps the worker busy, so the pages behind
// it are compared, and their files staged, on the thread that drives the downloads too.
TEST_F(SearchPassTest, PagesThatArriveTogetherAreAllStoredWhicheverThreadComparesThem) {
    constexpr int kSites = 200;
    for (int i = 0; i < kSites; ++i) {
        const std::string site = "http://s" + std::to_string(i) + ".example/";
        sites.push_back(site);
        pages[site] = Page("<p>Seite " + std::to_string(i) + "</p><p>x</p>");
    }
    std::string big;
    for (int i = 0; i < 100000; ++i) big += "<p>Zeile</p>";
    pages[sites.back()] = Page(big);
    EXPECT_TRUE(Pass().empty());
    EXPECT_TRUE(observer.events.empty());
    for (int i = 0; i + 1 < kSites; ++i) {
        EXPECT_EQ(ReadBytes(ItemFileName(sites[i])), "1seite " + std::to_string(i) + "\n1x\n")
            << sites[i];
    }
    std::string bigFile;
    for (int i = 0; i < 100000; ++i) bigFile += "1zeile\n";
    EXPECT_EQ(ReadBytes(ItemFileName(sites.back())), bigFile);
}

namespace {

// The site whose page the next passes fail on, where, and with what.
struct SiteFault {
    std::string site;
    SiteStep step = SiteStep::compare;
    void (*raise)() = nullptr;
};
SiteFault siteFault;

void FailAtSiteStep(const std::string& address, SiteStep step) {
    if (address == siteFault.site && step == siteFault.step) siteFault.raise();
}

// Every temporary file a write left in the working directory.
Lines TemporaryFiles() {
    Lines names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".varnwatch-", 0) == 0) names.push_back(name);
    }
    return names;
}

}  // namespace

TEST_F(SearchPassTest, WhateverIsThrownForOneSiteFailsThatSiteAloneAndKeepsItsFile) {
    struct Case {
        const char* name;
        SiteFault fault;
        std::string keptFile;  // the failing site's file, as it must stay
        std::string keptBytes;
    };
    const Case cases[] = {
        {"memory runs out in the compare",
         {"boom", SiteStep::compare, [] { throw std::bad_alloc(); }},
         "boom.txt",
         "1old boom\n"},
        {"a file error once the new file is staged",
         {"boom", SiteStep::staged, [] { throw std::runtime_error("disk gone"); }},
         "boom.txt",
         "1old boom\n"},
        {"anything at all, staged",
         {"boom", SiteStep::staged, [] { throw 7; }},
         "boom.txt",
         "1old boom\n"},
        // The second of two sites that share a file is compared after the first's is written.
        {"the second site of a shared file, staged",
         {"sha", SiteStep::staged, [] { throw std::bad_alloc(); }},
         "sha.txt",
         "1sh one\n"},
    };
    siteStepHook = FailAtSiteStep;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("a.txt");
        std::filesystem::remove_all("cc.txt");
        WriteBytes("boom.txt", "1old boom\n");
        WriteBytes("sha.txt", "1old sh\n");
        siteFault = c.fault;
        sites = {"a", "boom", "cc", "sh/a", "sha"};
        pages = {{"a", Page("<p>a</p>")},
                 {"boom", Page("<p>new boom</p>")},
                 {"cc", Page("<p>cc</p>")},
                 {"sh/a", Page("<p>sh one</p>")},
                 {"sha", Page("<p>sh two</p>")}};
        const PassResult result = PassAndTell();
        EXPECT_EQ(result.failed,
                  (std::vector<FailedSite>{{c.fault.site, {Reason::notStored, 0, {}}}}));
        EXPECT_EQ(ReadBytes(c.keptFile), c.keptBytes);
        // The others are stored, and nothing staged for the failed site is left behind.
        EXPECT_EQ(ReadBytes("a.txt"), "1a\n");
        EXPECT_EQ(ReadBytes("cc.txt"), "1cc\n");
        if (c.fault.site != "boom") {
            EXPECT_EQ(ReadBytes("boom.txt"), "1new boom\n");
        }
        if (c.fault.site != "sha") {
            EXPECT_EQ(ReadBytes("sha.txt"), "1sh two\n");
        }
        EXPECT_EQ(TemporaryFiles(), Lines{});
        // The failed site shows as failed, and no change of it is told.
        for (const auto& [address, state] : result.states) {
            EXPECT_EQ(state.outcome == SiteOutcome::failed, address == c.fault.site) << address;
        }
        for (const Alert& alert : result.alerts) {
            if (const auto* change = std::get_if<ChangeAlert>(&alert)) {
                EXPECT_NE(change->address, c.fault.site);
            }
        }
    }
    siteStepHook = nullptr;
}
