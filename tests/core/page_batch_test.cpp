// Concurrent downloads against a local server: each transfer behaves like a WebPage
// download, and the transfers really overlap, within their bound.
#include "net/page_batch.h"
#include "net/transfer_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "tests/support/gate.h"
#include "tests/support/hostile_routes.h"
#include "tests/support/temp_dir_test.h"
#include "tests/support/test_server.h"
#include "watch/search_pass.h"

namespace {

using namespace std::chrono_literals;
using Pages = std::vector<std::optional<std::string>>;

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

void Reply(httplib::Response& response, const std::string& body) {
    response.set_content(body, "text/html");
}

// Runs in a fresh working directory, where every transfer looks for C.TXT.
class PageBatchTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        httplib::Server& routes = server.server();
        // Every transfer of a batch may hold a server thread at once.
        routes.new_task_queue = [] { return new httplib::ThreadPool(32); };
        routes.Get("/waits-for-second", [this](const httplib::Request&, httplib::Response& r) {
            Reply(r, secondAsked.WaitOpen(3s) ? "overlapped" : "alone");
        });
        routes.Get("/second", [this](const httplib::Request&, httplib::Response& r) {
            secondAsked.Open();
            Reply(r, "second");
        });
        routes.Get("/held", [this](const httplib::Request&, httplib::Response& r) {
            Reply(r, released.WaitOpen(3s) ? "released" : "not released");
        });
        routes.Get(R"(/counted/(\d+))", [this](const httplib::Request& q, httplib::Response& r) {
            inFlight.Enter();
            Reply(r, "page " + q.matches[1].str());
            inFlight.Leave();
        });
        routes.Get("/cookie", [](const httplib::Request& q, httplib::Response& r) {
            Reply(r, "cookie=" + q.get_header_value("Cookie"));
        });
        routes.Get("/sets-cookie", [](const httplib::Request&, httplib::Response& r) {
            r.set_header("Set-Cookie", "fresh=1; Path=/");
            r.set_redirect("/cookie");
        });
        server.Start();
    }
    void TearDown() override {
        // Handlers still waiting must not hold up the server's shutdown.
        released.Open();
        secondAsked.Open();
        TempDirTest::TearDown();
    }

    Gate secondAsked;
    Gate released;
    InFlight inFlight;
    TestServer server;
    HostileRoutes hostile{server.server()};
    SilentListener ftp;
};

TEST_F(PageBatchTest, NoAddressesNoPagesNoWaiting) {
    int calls = 0;
    EXPECT_TRUE(FetchPages({}, 5, 16, [&calls] { ++calls; }).empty());
    EXPECT_EQ(calls, 0);
}

TEST_F(PageBatchTest, TransfersOverlapAndPagesKeepListOrder) {
    // The first page answers only once the second has been asked for, so it comes in
    // last, and it says "alone" if the downloads ran one after the other.
    EXPECT_EQ(FetchPages({server.Url("/waits-for-second"), server.Url("/second")}, 5, 16, {}),
              (Pages{"overlapped", "second"}));
}

// Each case is also downloaded alone by a WebPage, which must agree.
struct Outcome {
    const char* name;
    std::string path;  // served by the test server; a full address when it has "://"
    TestServer::Page page;
    std::optional<std::string> expected;
};

TEST_F(PageBatchTest, SameSuccessRuleAsASingleDownload) {
    using std::string_literals::operator""s;
    const Outcome outcomes[] = {
        {"ok", "/ok", {"<p>ok</p>"}, "<p>ok</p>"},
        {"not found body", "/gone", {"<p>gone</p>", 404}, "<p>gone</p>"},
        {"server error body", "/broken", {"<p>oops</p>", 500}, "<p>oops</p>"},
        {"cut at zero byte", "/zero", {"<p>kept</p>\0<p>cut</p>"s}, "<p>kept</p>"},
        {"empty body", "/empty", {""}, ""},
        {"slow", "/slow", {"<p>slow</p>", 200, 300ms}, "<p>slow</p>"},
        {"blank in address", server.Url("/one two"), {}, std::nullopt},
        {"closed port", "http://127.0.0.1:1/closed", {}, std::nullopt},
        {"unknown scheme", "nosuch://127.0.0.1/x", {}, std::nullopt},
        {"empty address", "", {}, std::nullopt},
        {"zero byte in address", server.Url("/zero-target") + "\0/x"s, {}, std::nullopt},
        {"gzip nobody asked for", "/gzip", {}, kCompressedPage},
        {"deflate nobody asked for", "/deflate", {}, kCompressedPage},
        {"redirect to ftp", "/to-ftp/" + std::to_string(ftp.port()), {}, std::nullopt},
        {"redirect loop", "/loop", {}, std::nullopt},
        {"twenty redirects", "/hops/20", {}, "<p>arrived</p>"},
        {"twenty-one redirects", "/hops/21", {}, std::nullopt},
        {"endless body", "/endless", {}, std::nullopt},
        {"declares more than the limit", "/huge", {}, std::nullopt},
    };
    std::vector<std::string> addresses;
    for (const Outcome& outcome : outcomes) {
        const bool served = outcome.path.rfind('/', 0) == 0;
        if (served) server.SetPage(outcome.path, outcome.page);
        addresses.push_back(served ? server.Url(outcome.path) : outcome.path);
    }
    const Pages pages = FetchPages(addresses, 5, 16, {});
    ASSERT_EQ(pages.size(), std::size(outcomes));
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i], outcomes[i].expected) << outcomes[i].name;
        EXPECT_EQ(DownloadPage(addresses[i]), outcomes[i].expected) << outcomes[i].name;
    }
    // Nothing was asked for in place of the address with a zero byte, no redirect
    // reached another protocol, and the endless body was cut off at the page limit,
    // once in each of the two downloads.
    EXPECT_EQ(server.HitCount("/zero-target"), 0);
    EXPECT_FALSE(ftp.SomebodyConnected());
    EXPECT_LT(hostile.EndlessBytesSent(), 2 * (kMaxPageBytes + (size_t{16} << 20)));
}

TEST_F(PageBatchTest, EveryTransferSendsTheCookiesOfCTxtAndKeepsItsOwn) {
    WriteBytes("C.TXT", "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tabc\n");
    const std::string cookie = server.Url("/cookie");
    const std::string setsCookie = server.Url("/sets-cookie");
    // A cookie set on the way through a redirect comes back on the next hop, and
    // only on that transfer.
    const Pages expected = {"cookie=session=abc", "cookie=session=abc; fresh=1",
                            "cookie=session=abc"};
    EXPECT_EQ(FetchPages({cookie, setsCookie, cookie}, 5, 16, {}), expected);
    EXPECT_EQ((Pages{DownloadPage(cookie), DownloadPage(setsCookie), DownloadPage(cookie)}),
              expected);
    // C.TXT is only read, never written back.
    EXPECT_EQ(ReadBytes("C.TXT"), "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tabc\n");
}

TEST_F(PageBatchTest, NoMoreTransfersAtOnceThanTheBound) {
    std::vector<std::string> addresses;
    Pages expected;
    for (int i = 0; i < 7; ++i) {
        addresses.push_back(server.Url("/counted/" + std::to_string(i)));
        expected.push_back("page " + std::to_string(i));
    }
    EXPECT_EQ(FetchPages(addresses, 5, 2, {}), expected);
    // Each request waits for a second one beside it, so the bound is also reached.
    EXPECT_EQ(inFlight.Most(), 2);
}

TEST_F(PageBatchTest, QueuedTransfersGetTheirFullTimeout) {
    // One at a time, each taking most of the one-second timeout: the second would fail
    // if its clock had started while it waited for the first.
    server.SetPage("/a", TestServer::Page{"a", 200, 600ms});
    server.SetPage("/b", TestServer::Page{"b", 200, 600ms});
    EXPECT_EQ(FetchPages({server.Url("/a"), server.Url("/b")}, 1, 1, {}), (Pages{"a", "b"}));
}

TEST_F(PageBatchTest, TransferPastItsTimeoutFailsAndTheOthersArrive) {
    server.SetPage("/quick", "quick");
    EXPECT_EQ(FetchPages({server.Url("/held"), server.Url("/quick")}, 1, 16, {}),
              (Pages{std::nullopt, "quick"}));
}

TEST_F(PageBatchTest, WhileWaitingRunsWhileATransferIsPending) {
    // The held page answers "released" only if whileWaiting runs before it is in.
    int calls = 0;
    const Pages pages = FetchPages({server.Url("/held")}, 5, 16, [this, &calls] {
        ++calls;
        released.Open();
    });
    EXPECT_EQ(pages, Pages{"released"});
    EXPECT_GE(calls, 1);
}

}  // namespace
