// What a finished transfer amounts to: the page, or the reason it failed.
#include "net/fetch_result.h"

#include <gtest/gtest.h>

namespace {

using Reason = DownloadFailure::Reason;

struct Case {
    const char* name;
    CURLcode result;
    long status;
    long redirects;
    std::optional<DownloadFailure> expected;
};

}  // namespace

TEST(FailureOf, MapsEveryResultToItsReason) {
    const auto failure = [](Reason reason, long status = 0, std::string detail = {}) {
        return std::optional<DownloadFailure>(DownloadFailure{reason, status, std::move(detail)});
    };
    const Case cases[] = {
        {"page", CURLE_OK, 200, 0, std::nullopt},
        {"a redirect not followed is a page", CURLE_OK, 399, 0, std::nullopt},
        // Nobody asked: a 304 to a request with validators never comes here.
        {"not modified", CURLE_OK, 304, 0, failure(Reason::strayNotModified)},
        {"first 4xx", CURLE_OK, 400, 0, failure(Reason::clientError, 400)},
        {"forbidden", CURLE_OK, 403, 0, failure(Reason::clientError, 403)},
        {"not found", CURLE_OK, 404, 1, failure(Reason::clientError, 404)},
        {"too many requests", CURLE_OK, 429, 0, failure(Reason::clientError, 429)},
        {"unavailable for legal reasons", CURLE_OK, 451, 0, failure(Reason::clientError, 451)},
        {"last 4xx", CURLE_OK, 499, 0, failure(Reason::clientError, 499)},
        {"first 5xx", CURLE_OK, 500, 0, failure(Reason::serverError, 500)},
        {"unavailable", CURLE_OK, 503, 2, failure(Reason::serverError, 503)},
        {"last 5xx", CURLE_OK, 599, 0, failure(Reason::serverError, 599)},
        {"600 is no server error", CURLE_OK, 600, 0, std::nullopt},
        {"blank", CURLE_URL_MALFORMAT, 0, 0, failure(Reason::badAddress)},
        {"unknown scheme", CURLE_UNSUPPORTED_PROTOCOL, 0, 0, failure(Reason::badAddress)},
        {"redirect to ftp", CURLE_UNSUPPORTED_PROTOCOL, 302, 1, failure(Reason::redirectNotWeb)},
        {"no such host", CURLE_COULDNT_RESOLVE_HOST, 0, 0, failure(Reason::hostNotFound)},
        {"refused", CURLE_COULDNT_CONNECT, 0, 0, failure(Reason::refused)},
        {"time-out", CURLE_OPERATION_TIMEDOUT, 200, 0, failure(Reason::timedOut)},
        {"body over the limit", CURLE_WRITE_ERROR, 200, 0, failure(Reason::tooLarge)},
        {"declared over the limit", CURLE_FILESIZE_EXCEEDED, 200, 0, failure(Reason::tooLarge)},
        {"redirect loop", CURLE_TOO_MANY_REDIRECTS, 302, 20, failure(Reason::tooManyRedirects)},
        {"anything else", CURLE_SSL_CACERT_BADFILE, 0, 0,
         failure(Reason::other, 0, "the certificate file is broken")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureOf(c.result, c.status, c.redirects, "the certificate file is broken"),
                  c.expected)
            << c.name;
    }
    // Without libcurl's own words, its standard text for the code stands in.
    EXPECT_EQ(FailureOf(CURLE_RECV_ERROR, 0, 0, ""),
              failure(Reason::other, 0, curl_easy_strerror(CURLE_RECV_ERROR)));
}
