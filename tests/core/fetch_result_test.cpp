// What a finished transfer amounts to: the page, or the reason it failed.
#include "net/transfer_report.h"

#include <gtest/gtest.h>
#include <openssl/x509_vfy.h>

namespace {

using Reason = DownloadFailure::Reason;

// A report and the failure FailureOf must make of it, or nullopt where the transfer counts as a
// page.
struct FetchCase {
    const char* name;
    TransferReport report;
    std::optional<DownloadFailure> expected;
};

// The third field stays empty in every expectation; status stays 0 unless the reason carries a
// code, which here is an HTTP status, a CONNECT status, a certificate verdict or a CURLcode.
std::optional<DownloadFailure> ExpectedFailure(Reason reason, long status = 0) {
    return DownloadFailure{reason, status, {}};
}

// A finished transfer (CURLE_OK) with that HTTP status; the aggregate fills result, status and
// redirects in that order.
TransferReport Answer(long status, long redirects = 0) {
    return TransferReport{CURLE_OK, status, redirects};
}

// A failed transfer with no HTTP status; redirects above zero turn a malformed address into
// badRedirect and an unsupported scheme into redirectNotWeb.
TransferReport Error(CURLcode result, long redirects = 0) {
    return TransferReport{result, 0, redirects};
}

// A failed peer verification, with OpenSSL's verify result deciding which certificate reason it
// becomes.
TransferReport Certificate(long verifyResult) {
    TransferReport report{CURLE_PEER_FAILED_VERIFICATION};
    report.verifyResult = verifyResult;
    return report;
}

// connectStatus is the proxy's answer to CONNECT: 407 becomes proxyLogin, 200 connectionLost, and
// any other code proxyTurnedDown carrying that code, such as 403 or 502.
TransferReport Connect(CURLcode result, long connectStatus) {
    TransferReport report{result};
    report.connectStatus = connectStatus;
    return report;
}

// throughProxy only changes some errors: CURLE_COULDNT_CONNECT becomes proxyRefused, while a
// time-out stays timedOut.
TransferReport ThroughProxy(CURLcode result) {
    TransferReport report{result};
    report.throughProxy = true;
    return report;
}

}  // namespace

// Statuses 400 to 499 other than 407 give clientError with the status, 500 to 599 serverError with
// it, 304 strayNotModified and 407 proxyLogin without a status; anything else below 400, and 600,
// is a page.
TEST(FailureOf, MapsEveryResultToItsReason) {
    // Certificate verdicts X509_V_OK and X509_V_ERR_UNSPECIFIED, like
    // X509_V_ERR_HOSTNAME_MISMATCH, mean the name did not match; four issuer verdicts all give
    // certificateUnknownIssuer; an unlisted verdict gives certificateRejected with its code, and
    // an unlisted CURLcode gives other with its number.
    const FetchCase cases[] = {
        {"page", Answer(200), std::nullopt},
        {"a redirect not followed is a page", Answer(399), std::nullopt},
        // Nobody asked: a 304 to a request with validators never comes here.
        {"not modified", Answer(304), ExpectedFailure(Reason::strayNotModified)},
        {"first 4xx", Answer(400), ExpectedFailure(Reason::clientError, 400)},
        {"login needed", Answer(401), ExpectedFailure(Reason::clientError, 401)},
        {"forbidden", Answer(403), ExpectedFailure(Reason::clientError, 403)},
        {"not found", Answer(404, 1), ExpectedFailure(Reason::clientError, 404)},
        {"a proxy's login, for plain http", Answer(407), ExpectedFailure(Reason::proxyLogin)},
        {"too many requests", Answer(429), ExpectedFailure(Reason::clientError, 429)},
        {"unavailable for legal reasons", Answer(451), ExpectedFailure(Reason::clientError, 451)},
        {"last 4xx", Answer(499), ExpectedFailure(Reason::clientError, 499)},
        {"first 5xx", Answer(500), ExpectedFailure(Reason::serverError, 500)},
        {"unavailable", Answer(503, 2), ExpectedFailure(Reason::serverError, 503)},
        {"last 5xx", Answer(599), ExpectedFailure(Reason::serverError, 599)},
        {"600 is no server error", Answer(600), std::nullopt},

        {"malformed", Error(CURLE_URL_MALFORMAT), ExpectedFailure(Reason::badAddress)},
        {"malformed redirect", Error(CURLE_URL_MALFORMAT, 1), ExpectedFailure(Reason::badRedirect)},
        {"unknown scheme", Error(CURLE_UNSUPPORTED_PROTOCOL), ExpectedFailure(Reason::badAddress)},
        {"redirect to ftp", Error(CURLE_UNSUPPORTED_PROTOCOL, 1),
         ExpectedFailure(Reason::redirectNotWeb)},
        {"no such host", Error(CURLE_COULDNT_RESOLVE_HOST), ExpectedFailure(Reason::hostNotFound)},
        {"refused", Error(CURLE_COULDNT_CONNECT), ExpectedFailure(Reason::refused)},
        {"time-out", Error(CURLE_OPERATION_TIMEDOUT), ExpectedFailure(Reason::timedOut)},
        {"body over the limit", Error(CURLE_WRITE_ERROR), ExpectedFailure(Reason::tooLarge)},
        {"declared over the limit", Error(CURLE_FILESIZE_EXCEEDED),
         ExpectedFailure(Reason::tooLarge)},
        {"redirect loop", Error(CURLE_TOO_MANY_REDIRECTS, 20),
         ExpectedFailure(Reason::tooManyRedirects)},

        {"no such proxy", Error(CURLE_COULDNT_RESOLVE_PROXY),
         ExpectedFailure(Reason::proxyNotFound)},
        {"proxy refused", ThroughProxy(CURLE_COULDNT_CONNECT),
         ExpectedFailure(Reason::proxyRefused)},
        {"proxy that timed out is a time-out", ThroughProxy(CURLE_OPERATION_TIMEDOUT),
         ExpectedFailure(Reason::timedOut)},
        {"proxy asks for a login on CONNECT", Connect(CURLE_RECV_ERROR, 407),
         ExpectedFailure(Reason::proxyLogin)},
        {"proxy turns CONNECT down", Connect(CURLE_RECV_ERROR, 403),
         ExpectedFailure(Reason::proxyTurnedDown, 403)},
        {"proxy cannot reach the server", Connect(CURLE_RECV_ERROR, 502),
         ExpectedFailure(Reason::proxyTurnedDown, 502)},
        {"a tunnel that was opened says nothing", Connect(CURLE_RECV_ERROR, 200),
         ExpectedFailure(Reason::connectionLost)},

        {"expired", Certificate(X509_V_ERR_CERT_HAS_EXPIRED),
         ExpectedFailure(Reason::certificateExpired)},
        {"not yet valid", Certificate(X509_V_ERR_CERT_NOT_YET_VALID),
         ExpectedFailure(Reason::certificateNotYetValid)},
        {"self-signed", Certificate(X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT),
         ExpectedFailure(Reason::certificateSelfSigned)},
        {"authority missing", Certificate(X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY),
         ExpectedFailure(Reason::certificateUnknownIssuer)},
        {"issuer unknown", Certificate(X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT),
         ExpectedFailure(Reason::certificateUnknownIssuer)},
        {"leaf alone", Certificate(X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE),
         ExpectedFailure(Reason::certificateUnknownIssuer)},
        {"authority of its own making", Certificate(X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN),
         ExpectedFailure(Reason::certificateUnknownIssuer)},
        {"revoked", Certificate(X509_V_ERR_CERT_REVOKED),
         ExpectedFailure(Reason::certificateRevoked)},
        {"name checked by libcurl", Certificate(X509_V_OK),
         ExpectedFailure(Reason::certificateOtherName)},
        {"name checked by libcurl before the verdict was read", Certificate(X509_V_ERR_UNSPECIFIED),
         ExpectedFailure(Reason::certificateOtherName)},
        {"name checked by OpenSSL", Certificate(X509_V_ERR_HOSTNAME_MISMATCH),
         ExpectedFailure(Reason::certificateOtherName)},
        {"any other verdict says its code", Certificate(X509_V_ERR_INVALID_PURPOSE),
         ExpectedFailure(Reason::certificateRejected, X509_V_ERR_INVALID_PURPOSE)},
        {"handshake", Error(CURLE_SSL_CONNECT_ERROR), ExpectedFailure(Reason::tlsFailed)},
        {"no common cipher", Error(CURLE_SSL_CIPHER), ExpectedFailure(Reason::tlsFailed)},
        {"no trusted authorities here", Error(CURLE_SSL_CACERT_BADFILE),
         ExpectedFailure(Reason::noTrustedCertificates)},

        {"nothing came", Error(CURLE_GOT_NOTHING), ExpectedFailure(Reason::connectionLost)},
        {"broke off receiving", Error(CURLE_RECV_ERROR), ExpectedFailure(Reason::connectionLost)},
        {"broke off sending", Error(CURLE_SEND_ERROR), ExpectedFailure(Reason::connectionLost)},
        {"shorter than declared", Error(CURLE_PARTIAL_FILE),
         ExpectedFailure(Reason::connectionLost)},
        {"not HTTP", Error(CURLE_WEIRD_SERVER_REPLY), ExpectedFailure(Reason::unreadableAnswer)},
        {"broken HTTP/2", Error(CURLE_HTTP2), ExpectedFailure(Reason::unreadableAnswer)},
        {"broken HTTP/2 stream", Error(CURLE_HTTP2_STREAM),
         ExpectedFailure(Reason::unreadableAnswer)},
        {"garbled compression", Error(CURLE_BAD_CONTENT_ENCODING),
         ExpectedFailure(Reason::unreadableAnswer)},
        {"anything else says libcurl's number", Error(CURLE_OUT_OF_MEMORY),
         ExpectedFailure(Reason::other, CURLE_OUT_OF_MEMORY)},
    };
    // Optionals compare equal only when both are empty or both hold equal failures, so a page
    // mistaken for a failure, or the reverse, fails under the case's name.
    for (const FetchCase& c : cases) EXPECT_EQ(FailureOf(c.report), c.expected) << c.name;
}
