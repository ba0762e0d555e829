// Whole passes against a local server, the pages downloaded together: what the user is
// told, in which order, and what ends up on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "tests/support/recording_pass_observer.h"
#include "tests/support/slow_accept_server.h"
#include "tests/support/temp_dir_test.h"
#include "tests/support/test_server.h"
#include "watch/item_file.h"
#include "watch/search_pass.h"

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using Lines = std::vector<std::string>;
using Reason = DownloadFailure::Reason;

// Maps every entry of the working directory to its bytes. A directory is keyed with a trailing
// slash and an empty value, so an expectation can tell it from an empty file.
std::map<std::string, std::string> FilesHere() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        files[entry.is_directory() ? name + "/" : name] =
            entry.is_directory() ? "" : ReadBytes(entry.path());
    }
    return files;
}

class ConcurrentPassTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // The handler echoes the request's Cookie header into the page, so the item stored for
        // /cookie shows which cookie the download sent.
        server.Get("/cookie", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content("<p>Cookie " + q.get_header_value("Cookie") + "</p>", "text/html");
        });
    }

    TestServer server;
};

}  // namespace

TEST_F(ConcurrentPassTest, AlertsErrorsAndFilesComeInListOrder) {
    // The first site answers last; a later one answers at once.
    server.SetPage("/late", TestServer::Page{"<p>Late new</p>", 200, 500ms});
    server.SetPage("/early", "<p>Early new</p>");
    server.SetPage("/gone", TestServer::Page{"<p>Gone</p>", 404});
    server.SetPage("/busy", TestServer::Page{"<p>Try later</p>", 503});
    server.SetPage("/frames", "<FRAMESET><frame src=a></FRAMESET>");
    // The s suffix keeps the zero byte inside the body. Only the text before that byte is scanned,
    // so the stored file holds "kept" alone.
    server.SetPage("/zero", "<p>Kept</p>\0<p>Cut</p>"s);
    server.SetPage("/dir", "<p>D</p>");
    const std::string late = server.Url("/late"), early = server.Url("/early"),
                      blank = server.Url("/one two"), gone = server.Url("/gone"),
                      busy = server.Url("/busy"), frames = server.Url("/frames"),
                      zero = server.Url("/zero"), closed = "http://127.0.0.1:1/closed",
                      cookie = server.Url("/cookie"), dir = server.Url("/dir");
    const Lines sites = {late, early, blank, gone, busy, frames, zero, closed, cookie, dir};
    WriteBytes("C.TXT", "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tabc\n");
    WriteBytes(ItemFileName(late), "1late old\n");
    WriteBytes(ItemFileName(early), "1early old\n");
    WriteBytes(ItemFileName(busy), "0try later\r\n1what the user watches\r\n");
    WriteBytes(ItemFileName(frames), "1old frame\n");
    WriteBytes(ItemFileName(closed), "1kept as it was\n");
    // A directory where dir's item file belongs cannot be read as a file. The pass tells this as a
    // file error event, not as a failed site.
    std::filesystem::create_directory(ItemFileName(dir));

    RecordingPassObserver observer;
    // One answer of each kind, so a dialog answered for the wrong site shows.
    int asked = 0;
    // `asked` counts the questions: the first gets false and the second true. So the late site's
    // line is stored with flag 0 and the early site's with flag 1.
    observer.whileAsking = [&] { observer.answer = ++asked % 2 == 0; };
    int waitingCalls = 0;
    // The callback given to DownloadPages counts the calls made while the downloads are awaited;
    // at least one is expected below.
    const PassResult result =
        RunSearchPass(sites, DownloadPages([&waitingCalls] { ++waitingCalls; }), observer);
    observer.PresentAll(result);
    const std::vector<FailedSite>& failed = result.failed;

    // Failures keep the order of `sites`, and only the 4xx and 5xx failures carry their status
    // number.
    EXPECT_EQ(failed, (std::vector<FailedSite>{{blank, {Reason::blankInside, 0, {}}},
                                               {gone, {Reason::clientError, 404, {}}},
                                               {busy, {Reason::serverError, 503, {}}},
                                               {closed, {Reason::refused, 0, {}}}}));
    const std::string dirFile = "'" + ItemFileName(dir) + "': Is a directory";
    // File errors are told as the pass meets them; the rest once every file is written.
    EXPECT_EQ(observer.events,
              (Lines{"file error can't read file " + dirFile, "beep", "browser " + late,
                     "ask " + late + " late new", "beep", "browser " + early,
                     "ask " + early + " early new", "frameset " + frames}));
    // PresentAll hands the whole failure list to the observer in one call.
    EXPECT_EQ(observer.failureLists, std::vector<std::vector<FailedSite>>{failed});
    const auto files = FilesHere();
    EXPECT_EQ(files.at(ItemFileName(late)), "0late new\n");
    EXPECT_EQ(files.at(ItemFileName(early)), "1early new\n");
    // A page that is not there on the site's first pass stores nothing.
    EXPECT_EQ(files.count(ItemFileName(gone)), 0u);
    // A server error keeps the file byte for byte, line ends and all.
    EXPECT_EQ(files.at(ItemFileName(busy)), "0try later\r\n1what the user watches\r\n");
    // The frameset page is told to the observer, but its earlier item file is left untouched.
    EXPECT_EQ(files.at(ItemFileName(frames)), "1old frame\n");
    EXPECT_EQ(files.at(ItemFileName(zero)), "1kept\n");
    EXPECT_EQ(files.at(ItemFileName(closed)), "1kept as it was\n");
    EXPECT_EQ(files.at(ItemFileName(cookie)), "1cookie session=abc\n");
    EXPECT_EQ(files.count(ItemFileName(blank)), 0u);
    EXPECT_GE(waitingCalls, 1);
    // Nothing half-written is left behind.
    for (const auto& [name, bytes] : files) EXPECT_NE(name.rfind(".varnwatch-", 0), 0u) << name;
}

TEST_F(ConcurrentPassTest, AnErrorAnswerKeepsTheItemFileAndSaysItsStatus) {
    struct Case {
        int status;
        const char* path;
    };
    const Case cases[] = {{403, "/forbidden"},
                          {404, "/not-found"},
                          {429, "/too-many"},
                          {451, "/legal"},
                          {503, "/unavailable"}};
    Lines sites;
    std::vector<FailedSite> expected;
    for (const Case& c : cases) {
        server.SetPage(c.path, TestServer::Page{"<p>Error page</p>", c.status});
        const std::string site = server.Url(c.path);
        sites.push_back(site);
        // Each item file has mixed line ends and one unwatched line, so any rewrite would show in
        // the bytes.
        WriteBytes(ItemFileName(site), "1watched\r\n0not watched\n");
        // Any status from 500 up is a serverError, and anything below, here the 4xx codes, is a
        // clientError; both keep the status number.
        const Reason reason = c.status >= 500 ? Reason::serverError : Reason::clientError;
        expected.push_back({site, {reason, c.status, {}}});
    }
    RecordingPassObserver observer;
    // No callback is given for the wait.
    const PassResult result = RunSearchPass(sites, DownloadPages({}), observer);
    EXPECT_EQ(result.failed, expected);
    observer.PresentAll(result);
    // No dialog, no beep: the error page was never compared. Only the list of failures.
    EXPECT_TRUE(observer.events.empty());
    EXPECT_EQ(observer.failureLists, std::vector<std::vector<FailedSite>>{expected});
    for (const std::string& site : sites) {
        EXPECT_EQ(ReadBytes(ItemFileName(site)), "1watched\r\n0not watched\n") << site;
    }
}

TEST_F(ConcurrentPassTest, EveryPageOfAServerThatAcceptsSlowlyArrives) {
    // Sixty-four connections opened at once would overflow its listen queue; those
    // dropped are tried again only after seconds, too late for their time-out.
    SlowAcceptServer slow;
    Lines sites;
    for (int i = 0; i < 64; ++i) sites.push_back(slow.Url("/" + std::to_string(i)));
    RecordingPassObserver observer;
    // No site fails: every page arrives within its time-out.
    EXPECT_EQ(RunSearchPass(sites, DownloadPages({}), observer).failed, std::vector<FailedSite>{});
    for (int i = 0; i < 64; ++i) {
        const std::string site = sites[static_cast<size_t>(i)];
        // Each page reads "page /N", so every file shows that it got the answer to its own path.
        EXPECT_EQ(ReadBytes(ItemFileName(site)), "1page /" + std::to_string(i) + "\n") << site;
    }
    // There are exactly 64 answers for the 64 sites.
    EXPECT_EQ(slow.Answered(), 64);
}

TEST_F(ConcurrentPassTest, AnUnchangedPageComesAsNotModifiedWithoutItsBodyAndAChangeIsStillFound) {
    // As nginx answers: a weak ETag for the compressed page, the file's time, and "not
    // modified" without a body when either still names the page.
    struct Version {
        std::string body;
        std::string etag;
        std::string date;
    };
    std::mutex mutex;
    Version now{"<p>Preis 100 Euro</p>", "W/\"66d0e1f3-66da\"", "Tue, 15 Oct 2024 08:12:31 GMT"};
    size_t bodyBytes = 0;
    // If-None-Match is compared when it is sent, and If-Modified-Since otherwise, each as plain
    // text against the current version. A match answers 304 with no body. The mutex guards `now`
    // and bodyBytes, which both the server's handler and the test touch.
    server.Get("/validated", [&](const httplib::Request& q, httplib::Response& r) {
        std::lock_guard<std::mutex> lock(mutex);
        r.set_header("ETag", now.etag);
        r.set_header("Last-Modified", now.date);
        const bool same = q.has_header("If-None-Match")
                              ? q.get_header_value("If-None-Match") == now.etag
                              : q.get_header_value("If-Modified-Since") == now.date;
        if (same) {
            r.status = 304;
            return;
        }
        bodyBytes += now.body.size();
        r.set_content(now.body, "text/html");
    });
    // A redirect to /validated, so the second site reaches the same page only after following it.
    server.Get("/to-validated", [this](const httplib::Request&, httplib::Response& r) {
        r.set_redirect(server.Path("/validated"));
    });
    // This answers 304 to every request, including a first one that sent no validators. So this
    // site fails as strayNotModified on every pass.
    server.Get("/not-modified",
               [](const httplib::Request&, httplib::Response& r) { r.status = 304; });
    const std::string page = server.Url("/validated"), redirected = server.Url("/to-validated"),
                      broken = server.Url("/not-modified");
    const Lines sites = {page, redirected, broken};
    const auto bodyBytesSent = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return bodyBytes;
    };
    const size_t pageBytes = now.body.size();
    RecordingPassObserver observer;
    const auto pass = [&] {
        const PassResult result = RunSearchPass(sites, DownloadPages({}), observer);
        observer.PresentAll(result);
        return result;
    };
    const std::vector<FailedSite> brokenFailed = {{broken, {Reason::strayNotModified, 0, {}}}};
    EXPECT_EQ(pass().failed, brokenFailed);
    // First pass: both sites get the full body, so 2 x pageBytes are counted.
    EXPECT_EQ(bodyBytesSent(), 2 * pageBytes);
    EXPECT_EQ(ReadBytes(ItemFileName(page)), "1preis 100 euro\n");
    struct stat before {};
    // The inode and modification time of the item file, kept to show below that the unchanged pass
    // leaves the file alone.
    ASSERT_EQ(::stat(ItemFileName(page).c_str(), &before), 0);

    const PassResult unchanged = pass();
    EXPECT_EQ(unchanged.failed, brokenFailed);
    // Still 2 x pageBytes: both sites were answered 304, and each counts as unchanged.
    EXPECT_EQ(bodyBytesSent(), 2 * pageBytes);
    EXPECT_EQ(unchanged.states.at(0).second.outcome, SiteOutcome::unchanged);
    EXPECT_EQ(unchanged.states.at(1).second.outcome, SiteOutcome::unchanged);
    struct stat after {};
    ASSERT_EQ(::stat(ItemFileName(page).c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // The same inode and the same nanoseconds mean the file was neither replaced nor written
    // again.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    // Nothing is told on an unchanged pass; the stray 304 goes only to failureLists.
    EXPECT_TRUE(observer.events.empty());

    {
        std::lock_guard<std::mutex> lock(mutex);
        // The body, ETag and date all change, so neither validator the pass sends still matches,
        // and both sites get the new body.
        now = {"<p>Preis 90 Euro</p>", "W/\"66d0e2aa-66da\"", "Wed, 16 Oct 2024 09:00:00 GMT"};
    }
    pass();
    EXPECT_EQ(observer.events,
              (Lines{"beep", "browser " + page, "ask " + page + " preis 90 euro", "beep",
                     "browser " + redirected, "ask " + redirected + " preis 90 euro"}));
    EXPECT_EQ(ReadBytes(ItemFileName(redirected)), "1preis 90 euro\n");
}

namespace {

// UTF-16 bytes of a text the compiler encoded, so the test does not encode with the code
// it tests.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    // Each 16-bit unit becomes two bytes, high byte first for big-endian. For example, U+00F6
    // gives 00 F6 big-endian and F6 00 little-endian.
    std::string bytes;
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

}  // namespace

TEST_F(ConcurrentPassTest, AUtf16PageComesDownWholeAndASecondPassFindsItsChange) {
    const auto page = [](const std::string& body, const char* type) {
        return TestServer::Page{body, 200, {}, type};
    };
    const std::u16string before = u"<p>Preis 4,60 €</p><p>Köln</p>";
    const std::u16string after = u"<p>Preis 4,90 €</p><p>Köln</p>";
    // FF FE in front is the little-endian byte order mark. The labelled page has none and names
    // UTF-16BE in its Content-Type instead.
    server.SetPage("/marked", page("\xff\xfe" + Utf16(before, false), "text/html"));
    server.SetPage("/labelled", page(Utf16(before, true), "text/html; charset=UTF-16BE"));
    // A PNG type: even with a <p> in the body it yields no readable text, so it fails as
    // noReadableText and gets no item file.
    server.SetPage("/image", page("\x89PNG <p>no item</p>", "image/png"));
    const std::string marked = server.Url("/marked"), labelled = server.Url("/labelled"),
                      image = server.Url("/image");
    const Lines sites = {marked, labelled, image};
    RecordingPassObserver observer;
    PassResult result = RunSearchPass(sites, DownloadPages({}), observer);
    // Both UTF-16 pages are stored as the same UTF-8 bytes, lowercased.
    const std::string stored = "1preis 4,60 \xe2\x82\xac\n1k\xc3\xb6ln\n";
    EXPECT_EQ(ReadBytes(ItemFileName(marked)), stored);
    EXPECT_EQ(ReadBytes(ItemFileName(labelled)), stored);
    EXPECT_EQ(result.failed, (std::vector<FailedSite>{{image, {Reason::noReadableText, 0, {}}}}));
    EXPECT_FALSE(std::filesystem::exists(ItemFileName(image)));

    // Only /marked changes before the second pass; /labelled keeps its bytes and /image keeps
    // failing.
    server.SetPage("/marked", page("\xff\xfe" + Utf16(after, false), "text/html"));
    result = RunSearchPass(sites, DownloadPages({}), observer);
    observer.PresentAll(result);
    EXPECT_EQ(observer.events,
              (Lines{"beep", "browser " + marked, "ask " + marked + " preis 4,90 \xe2\x82\xac"}));
    ASSERT_EQ(result.states.size(), 3u);
    EXPECT_EQ(result.states[0].second.outcome, SiteOutcome::changed);
    EXPECT_EQ(result.states[1].second.outcome, SiteOutcome::unchanged);
    EXPECT_EQ(result.states[2].second.outcome, SiteOutcome::failed);
    EXPECT_EQ(ReadBytes(ItemFileName(marked)), "1preis 4,90 \xe2\x82\xac\n1k\xc3\xb6ln\n");
}

TEST_F(ConcurrentPassTest, APasswordInTheAddressLogsInAndNamesNoFile) {
    server.Get("/secret", [](const httplib::Request& q, httplib::Response& r) {
        // "anna:geheim" in base 64, as the request sends it.
        if (q.get_header_value("Authorization") == "Basic YW5uYTpnZWhlaW0=") {
            r.set_content("<p>Nur f\xc3\xbcr Anna</p>", "text/html");
        } else {
            r.status = 401;
        }
    });
    const std::string site = "http://anna:geheim@" + server.Url("/secret").substr(7);
    RecordingPassObserver observer;
    EXPECT_EQ(RunSearchPass({site}, DownloadPages({}), observer).failed, std::vector<FailedSite>{});
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "1nur f\xc3\xbcr anna\n");
    // Every file in the directory, the item file included, is searched for the password.
    for (const auto& [name, bytes] : FilesHere()) {
        EXPECT_EQ(name.find("geheim"), std::string::npos) << name;
    }
}
