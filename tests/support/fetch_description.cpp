/*
 * Turns a fetch result into one comparable line: the page itself on success, otherwise a fixed
 * name for the failure reason with any status and detail appended.
 */
#include "tests/support/fetch_description.h"

#include <map>

std::string Describe(const FetchResult& result) {
    if (result.ok()) return result.page;
    using Reason = DownloadFailure::Reason;
    // Built once on first use; every Reason needs an entry, because at() throws std::out_of_range
    // for a missing one.
    static const std::map<Reason, std::string> names = {
        {Reason::badAddress, "bad address"},
        {Reason::blankAtStart, "blank at start"},
        {Reason::blankAtEnd, "blank at end"},
        {Reason::blankInside, "blank inside"},
        {Reason::zeroByte, "zero byte"},
        {Reason::controlCharacter, "control character"},
        {Reason::unknownScheme, "unknown scheme"},
        {Reason::hostNotUtf8, "host not UTF-8"},
        {Reason::hostNameInvalid, "host name invalid"},
        {Reason::hostNotFound, "host not found"},
        {Reason::refused, "refused"},
        {Reason::proxyNotFound, "proxy not found"},
        {Reason::proxyRefused, "proxy refused"},
        {Reason::proxyLogin, "proxy login"},
        {Reason::proxyTurnedDown, "proxy turned down"},
        {Reason::timedOut, "timed out"},
        {Reason::certificateExpired, "certificate expired"},
        {Reason::certificateNotYetValid, "certificate not yet valid"},
        {Reason::certificateOtherName, "certificate for another name"},
        {Reason::certificateUnknownIssuer, "certificate from an unknown issuer"},
        {Reason::certificateSelfSigned, "certificate self-signed"},
        {Reason::certificateRevoked, "certificate revoked"},
        {Reason::certificateRejected, "certificate rejected"},
        {Reason::tlsFailed, "TLS failed"},
        {Reason::noTrustedCertificates, "no trusted certificates"},
        {Reason::serverError, "server error"},
        {Reason::clientError, "client error"},
        {Reason::tooLarge, "too large"},
        {Reason::tooManyRedirects, "too many redirects"},
        {Reason::redirectNotWeb, "redirect not http(s)"},
        {Reason::badRedirect, "bad redirect"},
        {Reason::connectionLost, "connection lost"},
        {Reason::unreadableAnswer, "unreadable answer"},
        {Reason::strayNotModified, "not modified, unasked"},
        {Reason::noReadableText, "no readable text"},
        {Reason::notStored, "not stored"},
        {Reason::other, "other"}};
    // Dereferenced unchecked: this relies on a result that is not ok always carrying a failure.
    const DownloadFailure& failure = *result.failure;
    std::string text = "! " + names.at(failure.reason);
    // Zero means no status, so a client error with 404 gives "! client error 404" while a status-0
    // failure gets no number.
    if (failure.status != 0) text += " " + std::to_string(failure.status);
    // Detail goes last, after any status: unknownScheme with detail "htp" and status 0 gives "!
    // unknown scheme htp".
    if (!failure.detail.empty()) text += " " + failure.detail;
    return text;
}
