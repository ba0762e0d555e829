// Downloads that ask only for what changed: the validators a server gives with a page
// come back with the result, and sent with the next request they turn an unchanged page
// into a "not modified" without the page.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/page_batch.h"
#include "tests/support/temp_dir_test.h"
#include "tests/support/test_server.h"

namespace {

using namespace std::chrono_literals;

// As nginx gives them for a compressed answer: a weak ETag and the file's time.
const std::string kEtag = "W/\"66d0e1f3-66da\"";
const std::string kDate = "Tue, 15 Oct 2024 08:12:31 GMT";
const std::string kPage = "<p>Preis 100 Euro</p>";

// The request headers a conditional request sends, as the server saw them.
struct Asked {
    std::string ifNoneMatch;
    std::string ifModifiedSince;

    bool operator==(const Asked&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Asked& asked) {
    return out << "If-None-Match [" << asked.ifNoneMatch << "] If-Modified-Since ["
               << asked.ifModifiedSince << "]";
}

// Runs in a fresh working directory.
class ConditionalFetchTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Decides as a server does: the ETag first, the date only without one.
        server.Get("/page", [this](const httplib::Request& q, httplib::Response& r) {
            Remember(q);
            r.set_header("ETag", kEtag);
            r.set_header("Last-Modified", kDate);
            const bool same = q.has_header("If-None-Match")
                                  ? q.get_header_value("If-None-Match") == kEtag
                                  : q.get_header_value("If-Modified-Since") == kDate;
            if (same) {
                r.status = 304;
                return;
            }
            r.set_content(kPage, "text/html");
        });
        server.Get("/to-page", [this](const httplib::Request& q, httplib::Response& r) {
            Remember(q);
            r.set_header("ETag", "\"of-the-redirect\"");
            r.set_redirect(server.Path("/page"));
        });
        // A broken server: "not modified" whatever it is asked, with a body all the same.
        // The body follows the head a little later, as it does from a slow script: a
        // client that does not know it is there sends its next request over the same
        // connection before it comes, and would take it for the start of that answer.
        server.Get("/always-not-modified", [this](const httplib::Request& q, httplib::Response& r) {
            Remember(q);
            r.status = 304;
            const std::string body = "<p>not the page</p>";
            r.set_content_provider(body.size(), "text/html",
                                   [body](size_t, size_t, httplib::DataSink& sink) {
                                       std::this_thread::sleep_for(200ms);
                                       return sink.write(body.data(), body.size());
                                   });
        });
        server.Get("/etag-only", [](const httplib::Request&, httplib::Response& r) {
            r.set_header("ETag", "\"only\"");
            r.set_content(kPage, "text/html");
        });
        server.Get("/unsendable", [](const httplib::Request&, httplib::Response& r) {
            r.set_header("ETag", "\"tab\there\"");
            r.set_header("Last-Modified", std::string(kMaxValidatorBytes + 1, 'x'));
            r.set_content(kPage, "text/html");
        });
        server.Get("/two-etags", [](const httplib::Request&, httplib::Response& r) {
            r.headers.emplace("ETag", "\"one\"");
            r.headers.emplace("ETag", "\"two\"");
            r.set_header("Last-Modified", kDate);
            r.set_content(kPage, "text/html");
        });
        server.SetPage("/plain", kPage);
    }

    void Remember(const httplib::Request& q) {
        std::lock_guard<std::mutex> lock(mutex);
        asked.push_back(
            {q.get_header_value("If-None-Match"), q.get_header_value("If-Modified-Since")});
    }
    std::vector<Asked> AskedSoFar() {
        std::lock_guard<std::mutex> lock(mutex);
        return asked;
    }

    // One download of `path`, with `known` sent as its validators.
    FetchResult FetchOne(const std::string& path, const PageValidators& known) {
        FetchResult outcome;
        FetchPages({server.Url(path)}, BatchSettings{}, {},
                   [&outcome](size_t, FetchResult result) { outcome = std::move(result); },
                   {known});
        return outcome;
    }

    std::mutex mutex;
    std::vector<Asked> asked;
    TestServer server;
};

}  // namespace

TEST_F(ConditionalFetchTest, AskedWithWhatTheServerGaveAnUnchangedPageComesAsNotModified) {
    // The first download asks nothing and brings the page and its validators.
    const FetchResult first = FetchOne("/page", {});
    ASSERT_TRUE(first.ok());
    EXPECT_FALSE(first.notModified);
    EXPECT_EQ(first.page, kPage);
    EXPECT_EQ(first.validators, (PageValidators{kEtag, kDate}));
    EXPECT_EQ(first.finalAddress, server.Url("/page"));

    struct Case {
        const char* what;
        PageValidators known;
        Asked expected;  // what the request carries
        bool notModified;
    };
    const Case cases[] = {
        {"both, exactly as given", {kEtag, kDate}, {kEtag, kDate}, true},
        {"the ETag alone", {kEtag, ""}, {kEtag, ""}, true},
        {"the date alone", {"", kDate}, {"", kDate}, true},
        {"an ETag of another version", {"\"older\"", kDate}, {"\"older\"", kDate}, false},
        {"nothing known", {}, {}, false},
    };
    for (const Case& c : cases) {
        asked.clear();
        const FetchResult result = FetchOne("/page", c.known);
        EXPECT_EQ(AskedSoFar(), std::vector<Asked>{c.expected}) << c.what;
        ASSERT_TRUE(result.ok()) << c.what;
        EXPECT_EQ(result.notModified, c.notModified) << c.what;
        if (c.notModified) {
            EXPECT_EQ(result.page, "") << c.what;
            EXPECT_EQ(result.validators, PageValidators{}) << c.what;
        } else {
            EXPECT_EQ(result.page, kPage) << c.what;
            EXPECT_EQ(result.validators, (PageValidators{kEtag, kDate})) << c.what;
        }
        EXPECT_EQ(result.finalAddress, server.Url("/page")) << c.what;
    }
}

TEST_F(ConditionalFetchTest, TheValidatorsAndTheAddressAreThoseOfTheAnswerTheRedirectsEndAt) {
    const FetchResult page = FetchOne("/to-page", {});
    ASSERT_TRUE(page.ok());
    EXPECT_EQ(page.page, kPage);
    EXPECT_EQ(page.validators, (PageValidators{kEtag, kDate}));
    EXPECT_EQ(page.finalAddress, server.Url("/page"));
    // Asked again, every hop hears the question, and the page's own answer ends it.
    asked.clear();
    const FetchResult again = FetchOne("/to-page", page.validators);
    EXPECT_EQ(AskedSoFar(), (std::vector<Asked>{{kEtag, kDate}, {kEtag, kDate}}));
    EXPECT_TRUE(again.notModified);
    EXPECT_EQ(again.finalAddress, server.Url("/page"));
}

TEST_F(ConditionalFetchTest, ANotModifiedNobodyAskedForIsAFailureAndNeverBringsABody) {
    const FetchResult unasked = FetchOne("/always-not-modified", {});
    ASSERT_FALSE(unasked.ok());
    EXPECT_EQ(unasked.failure->reason, DownloadFailure::Reason::strayNotModified);
    EXPECT_FALSE(unasked.notModified);
    EXPECT_EQ(unasked.page, "");
    const FetchResult asked = FetchOne("/always-not-modified", {kEtag, ""});
    EXPECT_TRUE(asked.ok());
    EXPECT_TRUE(asked.notModified);
    EXPECT_EQ(asked.page, "");
}

TEST_F(ConditionalFetchTest, OnlyValidatorsThatCanBeSentBackAsTheyCameAreKept) {
    struct Case {
        const char* path;
        PageValidators expected;
    };
    const Case cases[] = {
        {"/etag-only", {"\"only\"", ""}},
        // A tab would end the field of the file that keeps them, and a control byte may
        // end a header line early; a date of over a kilobyte is no date.
        {"/unsendable", {}},
        // Which of two would the server compare with?
        {"/two-etags", {"", kDate}},
        {"/plain", {}},
    };
    for (const Case& c : cases) {
        const FetchResult result = FetchOne(c.path, {});
        ASSERT_TRUE(result.ok()) << c.path;
        EXPECT_EQ(result.page, kPage) << c.path;
        EXPECT_EQ(result.validators, c.expected) << c.path;
    }
}

TEST_F(ConditionalFetchTest, EachAddressIsAskedWithItsOwnValidators) {
    // One transfer at a time, over one connection: a "not modified" that came with a
    // body does not spoil the answer after it.
    const std::vector<std::string> addresses = {server.Url("/always-not-modified"),
                                                server.Url("/page"), server.Url("/page"),
                                                server.Url("/plain")};
    std::vector<FetchResult> results(addresses.size());
    FetchPages(
        addresses, BatchSettings{5, 1}, {},
        [&results](size_t index, FetchResult result) { results.at(index) = std::move(result); },
        {{"\"x\"", ""}, {kEtag, kDate}, {}});
    EXPECT_EQ(AskedSoFar(), (std::vector<Asked>{{"\"x\"", ""}, {kEtag, kDate}, {}}));
    EXPECT_TRUE(results[0].notModified);
    EXPECT_TRUE(results[1].notModified);
    EXPECT_EQ(results[2].page, kPage);
    EXPECT_EQ(results[3].page, kPage);
}
