#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "net/web_page.h"
#include "tests/support/closed_port.h"
#include "tests/support/hostile_routes.h"
#include "tests/support/temp_dir_test.h"
#include "tests/support/test_server.h"

namespace {

std::string Echo(const httplib::Request& request, const std::string& header) {
    return request.has_header(header.c_str()) ? request.get_header_value(header.c_str()) : "<none>";
}

// Every test runs in its own working directory, where the page looks for C.TXT.
class WebPageDownloadTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        m_server.Get("/cookie", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("cookie=" + Echo(request, "Cookie"), "text/plain");
        });
        m_server.Get("/set-cookie", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Set-Cookie", "fresh=1; Path=/");
            response.set_content("set", "text/plain");
        });
        m_server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("method=" + request.method + " token=" + Echo(request, "X-Token") +
                                     " lang=" + Echo(request, "Accept-Language") +
                                     " body=" + request.body,
                                 "text/plain");
        });
        m_server.Get("/who", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(
                "agent=" + Echo(request, "User-Agent") +
                    " lang=" + Echo(request, "Accept-Language") +
                    " langs=" + std::to_string(request.get_header_value_count("Accept-Language")),
                "text/plain");
        });
        m_server.Get("/moved", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(m_server.Path("/target"));
        });
    }

    // The host part without a scheme, with the test's path prefix: "127.0.0.1:PORT/PREFIX".
    std::string Authority() const { return m_server.Authority(); }

    TestServer m_server;
    HostileRoutes m_hostile{m_server};
};

}  // namespace

TEST(WebPageWriteCallback, AppendsEveryByteUnlessThereIsNoTarget) {
    struct Case {
        size_t size, count;
    };
    const Case cases[] = {{1, 0}, {0, 5}, {1, 6}, {3, 2}, {6, 1}};
    char data[] = {'a', '\0', '\xff', '\n', 'b', '\x80'};
    for (const Case& c : cases) {
        std::string target = "old";
        const size_t accepted = WebPage::WriteCallback(data, c.size, c.count, &target);
        EXPECT_EQ(accepted, c.size * c.count);
        EXPECT_EQ(target, "old" + std::string(data, c.size * c.count));
        EXPECT_EQ(WebPage::WriteCallback(data, c.size, c.count, nullptr), 0u);
    }
}

TEST_F(WebPageDownloadTest, BodyBecomesThePageTextUpToTheFirstZeroByte) {
    struct Case {
        std::string body;
        int status;
        std::string page;
    };
    const Case cases[] = {
        {"", 200, ""},
        {std::string("ab\0cd\0e", 7), 200, "ab"},
        {std::string("\0x", 2), 200, ""},
        {"<p>\xe4\xf6\xfc \x80\xff\xfe</p>", 200, "<p>\xe4\xf6\xfc \x80\xff\xfe</p>"},
        {"<html><body>gone</body></html>", 404, "<html><body>gone</body></html>"},
        {"<p>broken</p>", 500, "<p>broken</p>"},
    };
    for (const Case& c : cases) {
        m_server.SetPage("/page", TestServer::Page{c.body, c.status, {}, "text/html"});
        WebPage page(m_server.Url(""), 5);
        page.SetPage("left over");
        EXPECT_TRUE(page.Get("/page", false)) << c.body;
        EXPECT_EQ(page.Page(), c.page) << c.body;
    }
}

TEST_F(WebPageDownloadTest, FollowsRedirects) {
    m_server.SetPage("/target", "<p>arrived</p>");
    WebPage page(m_server.Url(""), 5);
    ASSERT_TRUE(page.Get("/moved", false));
    EXPECT_EQ(page.Page(), "<p>arrived</p>");
    EXPECT_EQ(m_server.HitCount("/target"), 1);
}

TEST_F(WebPageDownloadTest, FailureLeavesThePageTextAsItWas) {
    m_server.SetPage("/slow", TestServer::Page{"<p>late</p>", 200, std::chrono::seconds(2)});
    const std::string addresses[] = {
        Authority() + "/slow",
        "127.0.0.1:" + std::to_string(ClosedPort()) + "/x",
    };
    for (const std::string& address : addresses) {
        WebPage fresh("", 1);
        EXPECT_FALSE(fresh.Get(address, true)) << address;
        EXPECT_EQ(fresh.Page(), "") << address;

        WebPage used("", 1);
        used.SetPage("<p>before</p>");
        ASSERT_TRUE(used.SkipPast("<p>"));
        EXPECT_FALSE(used.Get(address, true)) << address;
        EXPECT_EQ(used.Page(), "before</p>") << address;
    }
}

TEST_F(WebPageDownloadTest, HostAndSchemeArePutInFrontOfThePath) {
    m_server.SetPage("/x", "<p>x</p>");
    WebPage bare("", 5);
    EXPECT_TRUE(bare.Get(Authority() + "/x", true));
    EXPECT_EQ(bare.Page(), "<p>x</p>");

    WebPage withHost(Authority(), 5);
    EXPECT_TRUE(withHost.Get("/x", true));
    EXPECT_EQ(withHost.Page(), "<p>x</p>");

    WebPage withScheme(m_server.Url(""), 5);
    EXPECT_TRUE(withScheme.Get("/x", false));
    EXPECT_EQ(withScheme.Page(), "<p>x</p>");

    EXPECT_EQ(m_server.HitCount("/x"), 3);
}

TEST_F(WebPageDownloadTest, SecondGetAppendsItsBodyAndRestartsScanning) {
    m_server.SetPage("/a", "<p>one</p>");
    m_server.SetPage("/b", "<p>two</p>");
    WebPage page(m_server.Url(""), 5);
    ASSERT_TRUE(page.Get("/a", false));
    std::string item;
    ASSERT_TRUE(page.NextItem(item));
    ASSERT_TRUE(page.Get("/b", false));
    EXPECT_EQ(page.Page(), "<p>one</p><p>two</p>");
}

TEST_F(WebPageDownloadTest, SendsCookiesFromTheCookieFile) {
    const std::string cookies =
        "# Netscape HTTP Cookie File\n"
        "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tabc123\n";
    WriteBytes("C.TXT", cookies);
    WebPage page(m_server.Url(""), 5);
    ASSERT_TRUE(page.Get("/cookie", false));
    EXPECT_EQ(page.Page(), "cookie=session=abc123");
}

TEST_F(WebPageDownloadTest, KeepsReceivedCookiesButNeverWritesThemToDisk) {
    WriteBytes("C.TXT", "# Netscape HTTP Cookie File\n");
    {
        WebPage page(m_server.Url(""), 5);
        ASSERT_TRUE(page.Get("/set-cookie", false));
        ASSERT_TRUE(page.Get("/cookie", false));
        EXPECT_EQ(page.Page(), "setcookie=fresh=1");
    }
    EXPECT_EQ(ReadBytes("C.TXT"), "# Netscape HTTP Cookie File\n");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
        EXPECT_EQ(entry.path().filename(), "C.TXT");
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(WebPageDownloadTest, SharesTheLimitsOfEveryDownload) {
    // The page client is set up like every download: compressed answers decoded,
    // redirect chains bounded, oversized bodies refused.
    WebPage gzip(m_server.Url(""), 5);
    ASSERT_TRUE(gzip.Get("/gzip", false));
    EXPECT_EQ(gzip.Page(), kCompressedPage);
    WebPage hops(m_server.Url(""), 5);
    EXPECT_FALSE(hops.Get("/hops/21", false));
    WebPage huge(m_server.Url(""), 5);
    EXPECT_FALSE(huge.Get("/huge", false));
}

TEST_F(WebPageDownloadTest, SendsHeadersAndPostBody) {
    const char body[] = "q=a%26b&n=1";
    WebPage page(m_server.Url(""), 5);
    page.AddHeader("X-Token", "t-42");
    page.AddHeader("Accept-Language", "de");
    page.SetPostFields(body);
    ASSERT_TRUE(page.Get("/echo", false));
    EXPECT_EQ(page.Page(), "method=POST token=t-42 lang=de body=q=a%26b&n=1");
}

TEST_F(WebPageDownloadTest, SaysWhoAsksAndWhichLanguagesTheUserReads) {
    WebPage page(m_server.Url(""), 5);
    ASSERT_TRUE(page.Get("/who", false));
    EXPECT_EQ(page.Page(), "agent=Varnwatch/1.0.0 lang=de-DE,de;q=0.9,en;q=0.5 langs=1");
    // A language asked for by name replaces the default instead of joining it; the
    // agent stays.
    WebPage german(m_server.Url(""), 5);
    german.AddHeader("X-Token", "t");
    german.AddHeader("accept-language", "de");
    ASSERT_TRUE(german.Get("/who", false));
    EXPECT_EQ(german.Page(), "agent=Varnwatch/1.0.0 lang=de langs=1");
}
