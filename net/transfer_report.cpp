#include "net/transfer_report.h"

#include <openssl/x509_vfy.h>

#include "net/proxy_environment.h"

namespace {

using Reason = DownloadFailure::Reason;

DownloadFailure Failure(Reason reason, long status = 0) {
    return DownloadFailure{reason, status, {}};
}

// libcurl's OpenSSL build reports OpenSSL's verify code. libcurl checks the host name
// itself, after OpenSSL has accepted the certificate: a name that does not match leaves
// the code at OK, or at the "unspecified" libcurl starts from when the check fails
// before the code is read.
DownloadFailure CertificateFailure(long verifyResult) {
    switch (verifyResult) {
        case X509_V_OK:
        case X509_V_ERR_UNSPECIFIED:
        case X509_V_ERR_HOSTNAME_MISMATCH:
            return Failure(Reason::certificateOtherName);
        case X509_V_ERR_CERT_HAS_EXPIRED:
            return Failure(Reason::certificateExpired);
        case X509_V_ERR_CERT_NOT_YET_VALID:
            return Failure(Reason::certificateNotYetValid);
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
            return Failure(Reason::certificateSelfSigned);
        // A chain that ends in an authority of its own making is one this machine does
        // not know, as much as one whose authority is missing.
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        case X509_V_ERR_CERT_UNTRUSTED:
            return Failure(Reason::certificateUnknownIssuer);
        case X509_V_ERR_CERT_REVOKED:
            return Failure(Reason::certificateRevoked);
        default:
            return Failure(Reason::certificateRejected, verifyResult);
    }
}

std::optional<DownloadFailure> StatusFailure(long status) {
    if (status == 304) return Failure(Reason::strayNotModified);
    if (status >= 500 && status <= 599) return Failure(Reason::serverError, status);
    // Only a proxy asks for its own login; a server that says so is taken at its word.
    if (status == 407) return Failure(Reason::proxyLogin);
    if (status >= 400 && status <= 499) return Failure(Reason::clientError, status);
    return std::nullopt;
}

}  // namespace

TransferReport ReportOf(CURL* handle, CURLcode result) {
    TransferReport report;
    report.result = result;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &report.status);
    curl_easy_getinfo(handle, CURLINFO_REDIRECT_COUNT, &report.redirects);
    curl_easy_getinfo(handle, CURLINFO_HTTP_CONNECTCODE, &report.connectStatus);
    curl_easy_getinfo(handle, CURLINFO_SSL_VERIFYRESULT, &report.verifyResult);
    // This libcurl does not say whether it went through a proxy; it takes one from the
    // environment only, since the program names none.
    if (result == CURLE_COULDNT_CONNECT) {
        const char* asked = nullptr;
        curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &asked);
        report.throughProxy = asked != nullptr && ProxyFromEnvironment(asked);
    }
    return report;
}

std::optional<DownloadFailure> FailureOf(const TransferReport& report) {
    // A proxy that would not open the way to the server answers CONNECT with its refusal.
    if (report.result != CURLE_OK && report.connectStatus >= 300) {
        return Failure(report.connectStatus == 407 ? Reason::proxyLogin : Reason::proxyTurnedDown,
                       report.connectStatus == 407 ? 0 : report.connectStatus);
    }
    switch (report.result) {
        case CURLE_OK:
            return StatusFailure(report.status);
        // Addresses and their schemes are checked before they are asked for (RequestFormOf):
        // these come from the place a redirect sent us to, or from a fault that check
        // does not know, told as an address that cannot be requested.
        case CURLE_URL_MALFORMAT:
            return Failure(report.redirects > 0 ? Reason::badRedirect : Reason::badAddress);
        case CURLE_UNSUPPORTED_PROTOCOL:
            return Failure(report.redirects > 0 ? Reason::redirectNotWeb : Reason::badAddress);
        case CURLE_COULDNT_RESOLVE_HOST:
            return Failure(Reason::hostNotFound);
        case CURLE_COULDNT_RESOLVE_PROXY:
            return Failure(Reason::proxyNotFound);
        case CURLE_COULDNT_CONNECT:
            return Failure(report.throughProxy ? Reason::proxyRefused : Reason::refused);
        case CURLE_OPERATION_TIMEDOUT:
            return Failure(Reason::timedOut);
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            // The body is refused only when it passes the page limit.
            return Failure(Reason::tooLarge);
        case CURLE_TOO_MANY_REDIRECTS:
            return Failure(Reason::tooManyRedirects);
        case CURLE_PEER_FAILED_VERIFICATION:
            return CertificateFailure(report.verifyResult);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CIPHER:
            return Failure(Reason::tlsFailed);
        case CURLE_SSL_CACERT_BADFILE:
            return Failure(Reason::noTrustedCertificates);
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return Failure(Reason::connectionLost);
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_BAD_CONTENT_ENCODING:
            return Failure(Reason::unreadableAnswer);
        default:
            return Failure(Reason::other, report.result);
    }
}
