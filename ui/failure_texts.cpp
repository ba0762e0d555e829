// Why downloads failed, in the user's words: the reason of one failure, a failed site,
// and the failure list of a pass.
#include "net/download_limits.h"
#include "net/page_batch.h"
#include "ui/display_text.h"
#include "ui/texts.h"
#include "watch/alerts.h"
#include "watch/shown_address.h"

namespace {

// The page limit is told in megabytes of 1024 x 1024 bytes, which it is a whole number of.
constexpr size_t kMegabyte = 1024 * 1024;
// Keeps the division in ReasonDetail exact: a limit of one and a half megabytes would stop the
// build rather than be shown as 1.
static_assert(kMaxPageBytes % kMegabyte == 0);

// The answers a user can act on have lines of their own; any other refusal says its
// status.
ReasonLine ClientErrorLine(long status) {
    // Any other status, 410 for instance, gets the general refusal line, whose %1% ReasonDetail
    // fills with 410.
    switch (status) {
        case 401:
            return ReasonLine::loginNeeded;
        case 403:
            return ReasonLine::forbidden;
        case 404:
            return ReasonLine::notFound;
        case 429:
            return ReasonLine::tooManyRequests;
        default:
            return ReasonLine::turnedDown;
    }
}

// Each reason has a line of its own, except clientError, which is split by its status, and other,
// which shares the general transfer line.
ReasonLine LineOf(const DownloadFailure& failure) {
    using Reason = DownloadFailure::Reason;
    switch (failure.reason) {
        case Reason::badAddress:
            return ReasonLine::badAddress;
        case Reason::blankAtStart:
            return ReasonLine::blankAtStart;
        case Reason::blankAtEnd:
            return ReasonLine::blankAtEnd;
        case Reason::blankInside:
            return ReasonLine::blankInside;
        case Reason::zeroByte:
            return ReasonLine::zeroByte;
        case Reason::controlCharacter:
            return ReasonLine::controlCharacter;
        case Reason::unknownScheme:
            return ReasonLine::unknownScheme;
        case Reason::hostNotUtf8:
            return ReasonLine::hostNotUtf8;
        case Reason::hostNameInvalid:
            return ReasonLine::hostNameInvalid;
        case Reason::hostNotFound:
            return ReasonLine::hostNotFound;
        case Reason::refused:
            return ReasonLine::refused;
        case Reason::proxyNotFound:
            return ReasonLine::proxyNotFound;
        case Reason::proxyRefused:
            return ReasonLine::proxyRefused;
        case Reason::proxyLogin:
            return ReasonLine::proxyLogin;
        case Reason::proxyTurnedDown:
            return ReasonLine::proxyTurnedDown;
        case Reason::timedOut:
            return ReasonLine::timedOut;
        case Reason::certificateExpired:
            return ReasonLine::certificateExpired;
        case Reason::certificateNotYetValid:
            return ReasonLine::certificateNotYetValid;
        case Reason::certificateOtherName:
            return ReasonLine::certificateOtherName;
        case Reason::certificateUnknownIssuer:
            return ReasonLine::certificateUnknownIssuer;
        case Reason::certificateSelfSigned:
            return ReasonLine::certificateSelfSigned;
        case Reason::certificateRevoked:
            return ReasonLine::certificateRevoked;
        case Reason::certificateRejected:
            return ReasonLine::certificateRejected;
        case Reason::tlsFailed:
            return ReasonLine::tlsFailed;
        case Reason::noTrustedCertificates:
            return ReasonLine::noTrustedCertificates;
        case Reason::serverError:
            return ReasonLine::serverError;
        case Reason::clientError:
            return ClientErrorLine(failure.status);
        case Reason::tooLarge:
            return ReasonLine::tooLarge;
        case Reason::tooManyRedirects:
            return ReasonLine::tooManyRedirects;
        case Reason::redirectNotWeb:
            return ReasonLine::redirectNotWeb;
        case Reason::badRedirect:
            return ReasonLine::badRedirect;
        case Reason::connectionLost:
            return ReasonLine::connectionLost;
        case Reason::unreadableAnswer:
            return ReasonLine::unreadableAnswer;
        case Reason::strayNotModified:
            return ReasonLine::strayNotModified;
        case Reason::noReadableText:
            return ReasonLine::noReadableText;
        case Reason::notStored:
            return ReasonLine::notStored;
        // Breaks out to the general transfer line below, as does any value the switch does not
        // name.
        case Reason::other:
            break;
    }
    return ReasonLine::transfer;
}

// What fills the reason's "%1%": a status or error number, a limit that was passed, the
// byte or the scheme of the address.
wxString ReasonDetail(const DownloadFailure& failure) {
    using Reason = DownloadFailure::Reason;
    // Limits come from the program's constants rather than from the failure, so the text tells the
    // limit that was passed; the other cases read the failure itself.
    switch (failure.reason) {
        case Reason::timedOut:
            return wxString::Format("%ld", kDownloadTimeoutSeconds);
        case Reason::tooLarge:
            return wxString::Format("%zu", kMaxPageBytes / kMegabyte);
        case Reason::tooManyRedirects:
            return wxString::Format("%ld", kMaxRedirects);
        case Reason::controlCharacter:
            // The offending byte in hex, at least two digits: status 7 shows as 0x07, and 127 as
            // 0x7F.
            return wxString::Format("0x%02lX", failure.status);
        case Reason::unknownScheme:
            // The scheme is raw bytes of the address, so it goes through the same conversion as
            // addresses.
            return BytesToDisplay(failure.detail);
        default:
            // Every other reason shows its status in decimal; a line without %1% leaves it unused.
            return wxString::Format("%ld", failure.status);
    }
}

}  // namespace

wxString Texts::DescribeReason(const DownloadFailure& failure) const {
    // m_reasons must hold one line for each ReasonLine, in the order of its values, since the
    // value is the index.
    wxString line = m_reasons[static_cast<size_t>(LineOf(failure))];
    // Replace swaps every %1%, so a line may name its detail more than once.
    line.Replace(wxS("%1%"), ReasonDetail(failure));
    return line;
}

wxString Texts::DescribeFailure(const FailedSite& site) const {
    // The address is ShownAddress's form of it, made displayable byte for byte, followed by the
    // reason; the closing newline ends the site's entry.
    return Message(Msg::siteFailed, BytesToDisplay(ShownAddress(site.address))) +
           DescribeReason(site.failure) + wxS("\n");
}

wxString Texts::DescribeFailures(const std::vector<FailedSite>& failed) const {
    // No failures give an empty text rather than a heading over nothing.
    if (failed.empty()) return wxString();
    wxString text = failed.size() == 1
                        ? Text(Msg::oneFailed)
                        : Message(Msg::manyFailed, wxString::Format("%zu", failed.size()));
    text += wxS("\n");
    // Each site is preceded by a newline, and its entry ends in one, so a blank line parts the
    // sites from each other and the heading from the first.
    for (const FailedSite& site : failed) text += wxS("\n") + DescribeFailure(site);
    return text;
}
