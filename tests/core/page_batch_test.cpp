// Concurrent downloads against a local server: each transfer fetches a page like any
// other download, the transfers really overlap within their bound, and a batch keeps
// what the line and the memory can carry from turning into failures.
#include "net/page_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "net/download_limits.h"
#include "tests/support/fetch_description.h"
#include "tests/support/gate.h"
#include "tests/support/hostile_routes.h"
#include "tests/support/temp_dir_test.h"
#include "tests/support/test_server.h"
#include "watch/data_files.h"

namespace {

using namespace std::chrono_literals;
using Reason = DownloadFailure::Reason;
using namespace std::string_literals;

// Counts requests in progress and remembers the most seen at once; each one waits
// (bounded) for a second to be in progress beside it.
class InFlight {
public:
    void Enter() {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_now;
        m_most = std::max(m_most, m_now);
        m_changed.notify_all();
        m_changed.wait_for(lock, 2s, [this] { return m_now >= 2; });
    }
    void Leave() {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_now;
    }
    int Most() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_most;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_now = 0;
    int m_most = 0;
};

// Requests whose answer trickles, a byte every 100 ms, until the client hangs up. Knows
// how often each path was asked and how many second requests for a path were in
// progress at once.
class Trickles {
public:
    // Returns whether this is a second request for `path`.
    bool Enter(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool again = ++m_asked[path] == 2;
        if (again) m_mostAgainAtOnce = std::max(m_mostAgainAtOnce, ++m_againNow);
        return again;
    }
    void Leave(bool again) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (again) --m_againNow;
    }
    int Asked(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_asked[path];
    }
    int MostAgainAtOnce() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_mostAgainAtOnce;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, int> m_asked;
    int m_againNow = 0;
    int m_mostAgainAtOnce = 0;
};

void Reply(httplib::Response& response, const std::string& body) {
    response.set_content(body, "text/html");
}

struct Batch {
    std::vector<std::string> results;  // in list order
    std::vector<size_t> arrivals;      // indices in the order they arrived
};

Batch FetchWith(const std::vector<std::string>& addresses, const BatchSettings& settings,
                const std::function<void()>& whileWaiting = {}) {
    Batch batch;
    batch.results.assign(addresses.size(), "(never told)");
    FetchPages(addresses, settings, whileWaiting, [&batch](size_t index, FetchResult result) {
        batch.arrivals.push_back(index);
        batch.results.at(index) = Describe(result);
    });
    return batch;
}

// With the cookies of C.TXT, as the pass fetches.
Batch Fetch(const std::vector<std::string>& addresses, long timeout, size_t maxTransfers,
            const std::function<void()>& whileWaiting = {}) {
    BatchSettings settings{timeout, maxTransfers};
    settings.cookieFile = kCookieFile;
    return FetchWith(addresses, settings, whileWaiting);
}

// Runs in a fresh working directory, where the transfers of Fetch look for C.TXT.
class PageBatchTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        TestServer& routes = server;
        routes.Get("/waits-for-second", [this](const httplib::Request&, httplib::Response& r) {
            Reply(r, secondAsked.WaitOpen(3s) ? "overlapped" : "alone");
        });
        routes.Get("/second", [this](const httplib::Request&, httplib::Response& r) {
            secondAsked.Open();
            Reply(r, "second");
        });
        routes.Get("/held", [this](const httplib::Request&, httplib::Response& r) {
            ++heldAsked;
            Reply(r, released.WaitOpen(10s) ? "released" : "not released");
        });
        routes.Get(R"(/counted/(\d+))", [this](const httplib::Request& q, httplib::Response& r) {
            inFlight.Enter();
            Reply(r, "page " + q.matches[1].str());
            inFlight.Leave();
        });
        routes.Get("/who", [](const httplib::Request& q, httplib::Response& r) {
            Reply(r, q.get_header_value("User-Agent") + " " +
                         q.get_header_value("Accept-Language") + " x" +
                         std::to_string(q.get_header_value_count("Accept-Language")));
        });
        routes.Get("/to-who", [this](const httplib::Request&, httplib::Response& r) {
            r.set_redirect(server.Path("/who"));
        });
        routes.Get("/to-nowhere", [](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("http://no where/");
        });
        routes.Get("/host", [](const httplib::Request& q, httplib::Response& r) {
            Reply(r, "asked for " + q.get_header_value("Host"));
        });
        routes.Get(R"(/trickle/\d+)", [this](const httplib::Request& q, httplib::Response& r) {
            const bool again = trickles.Enter(q.path);
            // Not a text type, which the server would compress and so hold back.
            r.set_chunked_content_provider(
                "application/octet-stream",
                [](size_t, httplib::DataSink& sink) {
                    std::this_thread::sleep_for(100ms);
                    return sink.write("x", 1);
                },
                [this, again](bool) { trickles.Leave(again); });
        });
        routes.Get(R"(/slot/\d+)",
                   [this](const httplib::Request& q, httplib::Response& r) { HoldSlot(q, r); });
        routes.Get("/cookie", [](const httplib::Request& q, httplib::Response& r) {
            Reply(r, "cookie=" + q.get_header_value("Cookie"));
        });
        // Replaces C.TXT while the batch runs, with a cookie of another value.
        routes.Get("/changes-cookie-file", [](const httplib::Request&, httplib::Response& r) {
            WriteBytes("C.TXT", "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tchanged\n");
            Reply(r, "changed");
        });
        routes.Get("/sets-cookie", [this](const httplib::Request&, httplib::Response& r) {
            r.set_header("Set-Cookie", "fresh=1; Path=/");
            r.set_redirect(server.Path("/cookie"));
        });
    }
    void TearDown() override {
        // Handlers still waiting must not hold up the server's shutdown.
        released.Open();
        secondAsked.Open();
        slotsFull.Open();
        TempDirTest::TearDown();
    }

    // Counts the requests in progress and the most at once, and holds each until
    // slotsFull opens (or 10 s pass).
    void HoldSlot(const httplib::Request& q, httplib::Response& r) {
        const int now = ++slotsInUse;
        for (int most = mostSlotsInUse; now > most;) {
            if (mostSlotsInUse.compare_exchange_weak(most, now)) break;
        }
        slotsFull.WaitOpen(10s);
        Reply(r, q.path);
        --slotsInUse;
    }

    std::atomic<int> slotsInUse{0};
    std::atomic<int> mostSlotsInUse{0};
    Gate slotsFull;
    Trickles trickles;
    Gate secondAsked;
    Gate released;
    std::atomic<int> heldAsked{0};
    InFlight inFlight;
    TestServer server;
    HostileRoutes hostile{server};
    SilentListener ftp;
};

}  // namespace

TEST_F(PageBatchTest, NoAddressesNoArrivalsNoWaiting) {
    int calls = 0;
    const Batch batch = Fetch({}, 5, 16, [&calls] { ++calls; });
    EXPECT_TRUE(batch.arrivals.empty());
    EXPECT_EQ(calls, 0);
}

TEST_F(PageBatchTest, TransfersOverlap) {
    // The first page answers only once the second has been asked for; it says "alone"
    // if the downloads ran one after the other.
    const Batch batch = Fetch({server.Url("/waits-for-second"), server.Url("/second")}, 5, 16);
    EXPECT_EQ(batch.results, (std::vector<std::string>{"overlapped", "second"}));
}

TEST_F(PageBatchTest, EachPageIsToldAsSoonAsItArrives) {
    // The held page is let go only once the quick one has been told, which can happen
    // only if each is told on arrival rather than all at the end.
    server.SetPage("/quick", "quick");
    std::vector<size_t> arrivals;
    FetchPages({server.Url("/held"), server.Url("/quick")}, BatchSettings{5, 16}, {},
               [&](size_t index, FetchResult result) {
                   arrivals.push_back(index);
                   if (index == 1) released.Open();
                   EXPECT_EQ(result.page, index == 0 ? "released" : "quick");
               });
    EXPECT_EQ(arrivals, (std::vector<size_t>{1, 0}));
}

struct TransferCase {
    const char* name;
    std::string path;  // served by the test server; a full address when it has "://"
    TestServer::Page page;
    std::string expected;  // the page text, or "! " and the failure
};

TEST_F(PageBatchTest, EachAddressComesToItsPageOrItsReason) {
    const TransferCase outcomes[] = {
        {"ok", "/ok", {"<p>ok</p>"}, "<p>ok</p>"},
        {"not found, with a page", "/gone", {"<p>gone</p>", 404}, "! client error 404"},
        {"server error", "/broken", {"<p>oops</p>", 500}, "! server error 500"},
        {"server unavailable", "/busy", {"<p>later</p>", 503}, "! server error 503"},
        // The body as it came: what its text is, is for the compare to say.
        {"zero byte",
         "/zero",
         {"<p>kept</p>\0<p>and after</p>"s},
         "<p>kept</p>\0<p>and after</p>"s},
        {"zero byte first", "/zero-first", {"\0<p>x</p>"s}, "\0<p>x</p>"s},
        {"bytes above 127",
         "/high",
         {"<p>\xe4\xf6\xfc \x80\xff\xfe</p>"},
         "<p>\xe4\xf6\xfc \x80\xff\xfe</p>"},
        {"empty body", "/empty", {""}, ""},
        {"slow", "/slow", {"<p>slow</p>", 200, 300ms}, "<p>slow</p>"},
        {"blank in address", server.Url("/one two"), {}, "! blank inside"},
        {"closed port", "http://127.0.0.1:1/closed", {}, "! refused"},
        {"unknown scheme", "nosuch://127.0.0.1/x", {}, "! unknown scheme nosuch"},
        {"empty address", "", {}, "! bad address"},
        {"zero byte in address", server.Url("/zero-target") + "\0/x"s, {}, "! zero byte"},
        {"gzip nobody asked for", "/gzip", {}, kCompressedPage},
        {"deflate nobody asked for", "/deflate", {}, kCompressedPage},
        {"redirect to ftp", "/to-ftp/" + std::to_string(ftp.port()), {}, "! redirect not http(s)"},
        {"redirect loop", "/loop", {}, "! too many redirects"},
        {"redirect to a malformed address", "/to-nowhere", {}, "! bad redirect"},
        {"twenty redirects", "/hops/20", {}, "<p>arrived</p>"},
        {"twenty-one redirects", "/hops/21", {}, "! too many redirects"},
        {"endless body", "/endless", {}, "! too large"},
        {"declares more than the limit", "/huge", {}, "! too large"},
    };
    std::vector<std::string> addresses;
    for (const TransferCase& outcome : outcomes) {
        const bool served = outcome.path.rfind('/', 0) == 0;
        if (served) server.SetPage(outcome.path, outcome.page);
        addresses.push_back(served ? server.Url(outcome.path) : outcome.path);
    }
    // A time-out that no case comes near, however loaded the machine: the endless body
    // takes seconds to reach the page limit there, and one that timed out would be asked
    // for again.
    const Batch batch = Fetch(addresses, 30, 32);
    ASSERT_EQ(batch.results.size(), std::size(outcomes));
    EXPECT_EQ(batch.arrivals.size(), std::size(outcomes));
    for (size_t i = 0; i < batch.results.size(); ++i) {
        EXPECT_EQ(batch.results[i], outcomes[i].expected) << outcomes[i].name;
    }
    // Nothing was asked for in place of the address with a zero byte, no redirect
    // reached another protocol, and the endless body was cut off at the page limit.
    EXPECT_EQ(server.HitCount("/zero-target"), 0);
    EXPECT_FALSE(ftp.SomebodyConnected());
    EXPECT_LT(hostile.EndlessBytesSent(), kMaxPageBytes + (size_t{16} << 20));
}

TEST_F(PageBatchTest, EachPageComesWithTheContentTypeItWasSentWith) {
    server.SetPage("/utf16",
                   TestServer::Page{"<\0p\0>\0"s, 200, {}, "text/html; charset=UTF-16LE"});
    server.SetPage("/png", TestServer::Page{"\x89PNG", 200, {}, "image/png"});
    // Through a redirect, the type of the page it ends at.
    server.Get("/to-png", [this](const httplib::Request&, httplib::Response& r) {
        r.set_redirect(server.Path("/png"));
    });
    const std::vector<std::string> paths = {"/utf16", "/png", "/to-png"};
    std::vector<std::string> addresses;
    for (const std::string& path : paths) addresses.push_back(server.Url(path));
    std::vector<FetchResult> results(paths.size());
    FetchPages(addresses, BatchSettings{}, {},
               [&](size_t index, FetchResult result) { results.at(index) = std::move(result); });
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"<\0p\0>\0"s, "text/html; charset=UTF-16LE"},
        {"\x89PNG", "image/png"},
        {"\x89PNG", "image/png"}};
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_TRUE(results[i].ok()) << paths[i];
        EXPECT_EQ(results[i].page, expected[i].first) << paths[i];
        EXPECT_EQ(results[i].contentType, expected[i].second) << paths[i];
    }
}

TEST_F(PageBatchTest, EveryTransferSendsTheCookiesOfCTxtAndKeepsItsOwn) {
    WriteBytes("C.TXT", "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tabc\n");
    const std::string cookie = server.Url("/cookie");
    const std::string setsCookie = server.Url("/sets-cookie");
    // A cookie set on the way through a redirect comes back on the next hop, and
    // only on that transfer.
    EXPECT_EQ(Fetch({cookie, setsCookie, cookie}, 5, 16).results,
              (std::vector<std::string>{"cookie=session=abc", "cookie=session=abc; fresh=1",
                                        "cookie=session=abc"}));
    // A batch that is given no cookie file reads none.
    EXPECT_EQ(FetchWith({cookie}, BatchSettings{}).results, std::vector<std::string>{"cookie="});
    // C.TXT is only read, never written back, and no other cookie file is made.
    EXPECT_EQ(ReadBytes("C.TXT"), "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tabc\n");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
        files.push_back(entry.path().filename());
    }
    EXPECT_EQ(files, std::vector<std::string>{"C.TXT"});
}

TEST_F(PageBatchTest, EveryRequestSaysWhoAsksAndInWhichLanguages) {
    // Once each: "x1" counts the language headers.
    const std::string expected = "Varnwatch/1.0.0 de-DE,de;q=0.9,en;q=0.5 x1";
    // The hop after a redirect is a request too.
    EXPECT_EQ(Fetch({server.Url("/who"), server.Url("/to-who"), server.Url("/who")}, 5, 2).results,
              (std::vector<std::string>{expected, expected, expected}));
}

TEST_F(PageBatchTest, CTxtIsReadOnceABatchAndItsCookiesReachEverySite) {
    WriteBytes("C.TXT",
               "# Netscape HTTP Cookie File\n"
               "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tabc\n"
               "#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\tsecret\ts3\n"
               "127.0.0.1\tFALSE\t/elsewhere\tFALSE\t0\tnot\tsent\n"
               "127.0.0.1\tFALSE\t/\tFALSE\t1\texpired\tlong-ago\n");
    // One at a time, so that the sites after the one that replaces C.TXT come after
    // the replacement: they still send what the batch read when it began.
    std::vector<std::string> addresses = {server.Url("/changes-cookie-file")};
    for (int i = 0; i < 6; ++i) addresses.push_back(server.Url("/cookie"));
    std::vector<std::string> expected = {"changed"};
    for (int i = 0; i < 6; ++i) expected.push_back("cookie=session=abc; secret=s3");
    EXPECT_EQ(Fetch(addresses, 5, 1).results, expected);
    // The next batch reads the file anew.
    EXPECT_EQ(Fetch({server.Url("/cookie")}, 5, 1).results,
              std::vector<std::string>{"cookie=session=changed"});
}

TEST_F(PageBatchTest, NoMoreTransfersAtOnceThanTheBound) {
    std::vector<std::string> addresses;
    std::vector<std::string> expected;
    for (int i = 0; i < 7; ++i) {
        addresses.push_back(server.Url("/counted/" + std::to_string(i)));
        expected.push_back("page " + std::to_string(i));
    }
    EXPECT_EQ(Fetch(addresses, 5, 2).results, expected);
    // Each request waits for a second one beside it, so the bound is also reached.
    EXPECT_EQ(inFlight.Most(), 2);
}

TEST_F(PageBatchTest, NoMoreConnectionsToOneHostThanItsBoundAndEachHostHasItsOwn) {
    // Two servers, two ports: two hosts as connections are counted. The second one is
    // this test's own.
    LocalServer otherHost;
    TestServer other{otherHost};
    other.Get(R"(/slot/\d+)",
              [this](const httplib::Request& q, httplib::Response& r) { HoldSlot(q, r); });
    std::vector<std::string> addresses;
    std::vector<std::string> expected;
    for (int i = 0; i < 9; ++i) {
        const std::string path = "/slot/" + std::to_string(i);
        addresses.push_back(server.Url(path));
        addresses.push_back(other.Url(path));
        expected.insert(expected.end(), {path, path});
    }
    // The requests are held until three to each host have been in progress for a
    // while: a fourth to either would come in that while. The while is fixed, since it
    // shows that something does not happen; on a slow machine it only lets a wrong bound
    // through, never fails a right one.
    std::optional<std::chrono::steady_clock::time_point> fullSince;
    const auto whileWaiting = [&] {
        if (!fullSince && slotsInUse >= 6) fullSince = std::chrono::steady_clock::now();
        if (fullSince && std::chrono::steady_clock::now() - *fullSince > 300ms) slotsFull.Open();
    };
    // (A bound of three stays below what the servers' listen queues let through at once.)
    BatchSettings settings{20, 64};
    settings.maxPerHost = 3;
    EXPECT_EQ(FetchWith(addresses, settings, whileWaiting).results, expected);
    EXPECT_EQ(mostSlotsInUse, 6);
}

TEST_F(PageBatchTest, QueuedTransfersGetTheirFullTimeout) {
    // One at a time, each taking more than half of the four-second time-out: the second
    // would fail if its clock had started while it waited for the first. Each leaves
    // 1.5 s to spare, for a machine under load.
    server.SetPage("/a", TestServer::Page{"a", 200, 2500ms});
    server.SetPage("/b", TestServer::Page{"b", 200, 2500ms});
    EXPECT_EQ(Fetch({server.Url("/a"), server.Url("/b")}, 4, 1).results,
              (std::vector<std::string>{"a", "b"}));
}

TEST_F(PageBatchTest, ASiteThatNeverAnswersTimesOutOnceAndTheOthersArrive) {
    server.SetPage("/quick", "quick");
    EXPECT_EQ(Fetch({server.Url("/held"), server.Url("/quick")}, 1, 16).results,
              (std::vector<std::string>{"! timed out", "quick"}));
    EXPECT_EQ(heldAsked, 1);
}

TEST_F(PageBatchTest, PagesThatShareASlowLineComeDownAFewAtATimeAfterTheBatch) {
    // Six pages of 60 KB on a line of 100 KB/s take 3.6 s together: all of them time
    // out at three seconds with their data still coming in (the line is never faster,
    // however idle the machine). Two at a time take 1.2 s, which leaves 1.8 s to spare
    // for a machine under load.
    std::vector<std::string> addresses;
    for (int i = 0; i < 6; ++i) addresses.push_back(server.Url("/throttled/60000"));
    addresses.push_back(server.Url("/held"));
    BatchSettings settings{3, 16};
    settings.retryTransfers = 2;
    const Batch batch = FetchWith(addresses, settings);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(batch.results[i].size(), 60000u) << i << ": " << batch.results[i].substr(0, 20);
    }
    // A site that sent nothing is not asked again.
    EXPECT_EQ(batch.results[6], "! timed out");
    EXPECT_EQ(heldAsked, 1);
}

TEST_F(PageBatchTest, PagesAskedAgainAreAskedTogether) {
    // Pages that trickle time out in the batch and again on the second try; the
    // second requests run side by side, not one after the other.
    std::vector<std::string> addresses;
    for (int i = 0; i < 4; ++i) addresses.push_back(server.Url("/trickle/" + std::to_string(i)));
    BatchSettings settings{1, 16};
    settings.retryTransfers = 4;
    EXPECT_EQ(FetchWith(addresses, settings).results, std::vector<std::string>(4, "! timed out"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(trickles.Asked("/trickle/" + std::to_string(i)), 2) << i;
    EXPECT_EQ(trickles.MostAgainAtOnce(), 4);
}

TEST_F(PageBatchTest, RunawayAnswersPastTheBudgetAreStoppedAndOrdinaryPagesArrive) {
    server.SetPage("/small", "<p>small</p>");
    // 2 MiB for four transfers: 512 KiB each before the budget stops one. The time-out
    // is far beyond the seconds an endless body takes to reach the page limit alone.
    BatchSettings settings{30, 4, size_t{2} << 20};
    Batch batch;
    batch.results.assign(4, "(never told)");
    FetchPages({server.Url("/endless"), server.Url("/small"), server.Url("/endless"),
                server.Url("/small")},
               settings, {}, [&batch](size_t index, FetchResult result) {
                   batch.results.at(index) = Describe(result);
               });
    EXPECT_EQ(batch.results, (std::vector<std::string>{"! too large", "<p>small</p>", "! too large",
                                                       "<p>small</p>"}));
    // Each runaway was stopped by the budget in the batch, then fetched alone up to the
    // page limit, which stopped it for good.
    EXPECT_EQ(hostile.EndlessRequests(), 4);
}

TEST_F(PageBatchTest, WhileWaitingRunsWhileATransferIsPending) {
    // The held page answers "released" only if whileWaiting runs before it is in.
    int calls = 0;
    const Batch batch = Fetch({server.Url("/held")}, 5, 16, [this, &calls] {
        ++calls;
        released.Open();
    });
    EXPECT_EQ(batch.results, std::vector<std::string>{"released"});
    EXPECT_GE(calls, 1);
}

// The locale's own setting, back when the test ends however it ends.
class LocaleGuard {
public:
    LocaleGuard() : m_saved(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard() { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

TEST_F(PageBatchTest, AHostNameInOtherLettersIsAskedForInItsAsciiFormInEveryLocale) {
    // libcurl converts such names through the locale, which the toolkit leaves at "C".
    const std::string port = std::to_string(server.port());
    BatchSettings settings;
    settings.resolve = {"xn--bcher-kva.test:" + port + ":127.0.0.1"};
    const std::string listed =
        "http://b\xC3\xBC"
        "cher.test:" +
        port + server.Path("/host");
    const LocaleGuard keep;
    for (const char* locale : {"C", "C.UTF-8", "de_DE.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr)
            << locale << " is missing; scripts/install-deps.sh --tests makes it";
        EXPECT_EQ(FetchWith({listed}, settings).results,
                  std::vector<std::string>{"asked for xn--bcher-kva.test:" + port})
            << locale;
    }
}

TEST_F(PageBatchTest, AHostNameInOtherLettersIsOneHostWithItsAsciiForm) {
    // One connection to a host at a time, each answer taking more than half of the
    // four-second time-out, as in QueuedTransfersGetTheirFullTimeout: counted as two
    // hosts, both would start at once, and the second would wait inside libcurl with its
    // clock running.
    server.SetPage("/a", TestServer::Page{"a", 200, 2500ms});
    server.SetPage("/b", TestServer::Page{"b", 200, 2500ms});
    const std::string port = std::to_string(server.port());
    BatchSettings settings{4, 64};
    settings.maxPerHost = 1;
    settings.resolve = {"xn--bcher-kva.test:" + port + ":127.0.0.1"};
    EXPECT_EQ(FetchWith({"http://b\xC3\xBC"
                         "cher.test:" +
                             port + server.Path("/a"),
                         "http://xn--bcher-kva.test:" + port + server.Path("/b")},
                        settings)
                  .results,
              (std::vector<std::string>{"a", "b"}));
}
