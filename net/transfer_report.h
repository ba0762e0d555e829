// What libcurl tells of a finished transfer, and the failure it amounts to. Only net/
// includes this: it brings libcurl's types.
#pragma once

#include <curl/curl.h>

#include <optional>

#include "net/fetch_result.h"

// What libcurl tells of a finished transfer, as far as it says why one failed.
struct TransferReport {
    CURLcode result = CURLE_OK;
    long status = 0;            // the HTTP status of the last response, 0 without one
    long redirects = 0;         // how many redirects were followed
    long connectStatus = 0;     // a proxy's answer to CONNECT (https through a proxy), or 0
    long verifyResult = 0;      // OpenSSL's verdict on the server's certificate
    bool throughProxy = false;  // the environment names a proxy for the address asked last
};

// What libcurl tells of the transfer that ended on `handle` with `result`. Whether a
// proxy was in use is looked up only where it decides the reason.
TransferReport ReportOf(CURL* handle, CURLcode result);

// The failure a finished transfer amounts to, or none. An answer with an error status
// (400 to 599) is a failure: its body tells of the server's trouble or of a page that
// is not there, not the page itself. So is "not modified" (304) here: it is no answer to
// a request that did not send validators (the batch takes it before it asks this).
// Every other status gives the page that came with it.
std::optional<DownloadFailure> FailureOf(const TransferReport& report);
