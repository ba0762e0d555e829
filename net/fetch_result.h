// What came of one download: the page text, or why there is none.
#pragma once

#include <optional>
#include <string>

#include "net/page_validators.h"

struct DownloadFailure {
    enum class Reason {
        // The address cannot be requested at all; nothing is asked for.
        badAddress,        // for none of the reasons below: no host, a broken port, ...
        blankAtStart,      // white space before the address
        blankAtEnd,        // white space after it
        blankInside,       // white space within it
        zeroByte,          // a zero byte in it
        controlCharacter,  // an invisible control byte in it; `status` is the byte
        unknownScheme,     // a scheme libcurl does not know; `detail` is the scheme
        hostNotUtf8,       // a host name with bytes above 127 that are not UTF-8
        hostNameInvalid,   // a host name that has no ASCII form (a symbol, a "-" first)
        // The way to the server.
        hostNotFound,     // the name of the server could not be looked up
        refused,          // the server could not be reached or would not connect
        proxyNotFound,    // the name of the proxy could not be looked up
        proxyRefused,     // the proxy could not be reached or would not connect
        proxyLogin,       // the proxy asks for a login (407)
        proxyTurnedDown,  // the proxy would not connect to the server; `status` is its answer
        timedOut,         // no complete answer within the time-out
        // The server's certificate and the secure connection.
        certificateExpired,
        certificateNotYetValid,
        certificateOtherName,      // issued for another host name
        certificateUnknownIssuer,  // issued by an authority this machine does not trust
        certificateSelfSigned,
        certificateRevoked,
        certificateRejected,    // for another reason; `status` is the verify code
        tlsFailed,              // the secure connection could not be set up
        noTrustedCertificates,  // this machine's list of trusted authorities cannot be read
        // The answer.
        serverError,       // the server answered with a status of 500 to 599
        clientError,       // the server answered with a status of 400 to 499: not found,
                           // forbidden, a login needed, too many requests, ...
        tooLarge,          // the page is larger than kMaxPageBytes
        tooManyRedirects,  // more than kMaxRedirects in a row
        redirectNotWeb,    // a redirect to an address that is not http or https
        badRedirect,       // a redirect to an address that cannot be requested
        connectionLost,    // the connection broke off before the answer was whole
        unreadableAnswer,  // an answer that is not readable HTTP, or garbled
        strayNotModified,  // "not modified" (304) to a request that did not ask so
        noReadableText,    // the answer is no text: an image, a PDF, an archive, ... (the
                           // pass finds this, not the download)
        notStored,         // comparing or storing the page failed (out of memory, a file
                           // error): the pass finds this, not the download
        other,             // anything else libcurl reports; `status` is its error number
    };
    Reason reason = Reason::other;
    // The number the reason names: the HTTP status of serverError, clientError and
    // proxyTurnedDown, libcurl's error number of other, the verify code of
    // certificateRejected, the byte of controlCharacter.
    long status = 0;
    std::string detail;  // the scheme, for unknownScheme

    bool operator==(const DownloadFailure&) const = default;
};

struct FetchResult {
    // The body as it came, zero bytes and all, when there is no failure: what its text is
    // (up to a zero byte, in which encoding) is for the one who compares it to decide.
    std::string page;
    std::optional<DownloadFailure> failure;
    std::string contentType = {};  // the answer's Content-Type as sent; "" when it had none
    // The server answered a request sent with validators "not modified": the page is
    // still the one they came with, and none came now.
    bool notModified = false;
    // What the server gave with the page, to ask with next time.
    PageValidators validators = {};
    // Where the redirects ended: the address of the page, or of the "not modified".
    std::string finalAddress = {};

    bool ok() const { return !failure; }
};
