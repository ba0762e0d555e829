// What came of one download: the page text, or why there is none.
#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>

struct DownloadFailure {
    enum class Reason {
        badAddress,        // nothing can be requested at it: blank, zero byte, no scheme known
        hostNotFound,      // the name of the server could not be looked up
        refused,           // the server could not be reached or would not connect
        timedOut,          // no complete answer within the time-out
        serverError,       // the server answered with a status of 500 to 599
        clientError,       // the server answered with a status of 400 to 499: not found,
                           // forbidden, too many requests, ...
        tooLarge,          // the page is larger than kMaxPageBytes
        tooManyRedirects,  // more than kMaxRedirects in a row
        redirectNotWeb,    // a redirect to an address that is not http or https
        noReadableText,    // the answer is no text: an image, a PDF, an archive, ... (the
                           // pass finds this, not the download)
        other,             // anything else libcurl reports; `detail` says what
    };
    Reason reason = Reason::other;
    long status = 0;     // the HTTP status, for serverError and clientError
    std::string detail;  // libcurl's own words, for other

    bool operator==(const DownloadFailure&) const = default;
};

struct FetchResult {
    // The body as it came, zero bytes and all, when there is no failure: what its text is
    // (up to a zero byte, in which encoding) is for the one who compares it to decide.
    std::string page;
    std::optional<DownloadFailure> failure;
    std::string contentType;  // the answer's Content-Type as sent; "" when it had none

    bool ok() const { return !failure; }
};

// The failure a finished transfer amounts to, or none. An answer with an error status
// (400 to 599) is a failure: its body tells of the server's trouble or of a page that
// is not there, not the page itself. Every other status gives the page that came with it.
std::optional<DownloadFailure> FailureOf(CURLcode result, long status, long redirects,
                                         const std::string& errorText);
