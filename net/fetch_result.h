// What came of one download: the page text, or why there is none.
#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>

#include "net/page_validators.h"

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
        strayNotModified,  // "not modified" (304) to a request that did not ask so
        other,             // anything else libcurl reports; `detail` says what
    };
    Reason reason = Reason::other;
    long status = 0;     // the HTTP status, for serverError and clientError
    std::string detail;  // libcurl's own words, for other

    bool operator==(const DownloadFailure&) const = default;
};

struct FetchResult {
    std::string page;  // the page text, when there is no failure
    std::optional<DownloadFailure> failure;
    // The server answered a request sent with validators "not modified": the page is
    // still the one they came with, and none came now.
    bool notModified = false;
    // What the server gave with the page, to ask with next time.
    PageValidators validators = {};
    // Where the redirects ended: the address of the page, or of the "not modified".
    std::string finalAddress = {};

    bool ok() const { return !failure; }
};

// The failure a finished transfer amounts to, or none. An answer with an error status
// (400 to 599) is a failure: its body tells of the server's trouble or of a page that
// is not there, not the page itself. So is "not modified" (304) here: it is no answer to
// a request that did not send validators (the batch takes it before it asks this).
// Every other status gives the page that came with it.
std::optional<DownloadFailure> FailureOf(CURLcode result, long status, long redirects,
                                         const std::string& errorText);
