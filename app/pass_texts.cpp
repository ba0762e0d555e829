// What a pass tells the user, in the user's words: what changed on a site, and why a
// download failed.
#include <algorithm>

#include "app/main_frame.h"
#include "net/easy_handle.h"
#include "net/page_batch.h"
#include "ui/display_text.h"
#include "watch/search_pass.h"
#include "watch/shown_address.h"

namespace {

// The change dialog shows the position asked about and this many less one other changed
// positions; the history keeps them all.
constexpr size_t kChangesShown = 50;

// The page limit is told in megabytes of 1024 x 1024 bytes, which it is a whole number of.
constexpr size_t kMegabyte = 1024 * 1024;
static_assert(kMaxPageBytes % kMegabyte == 0);

// The answers a user can act on have lines of their own; any other refusal says its
// status.
Msg ClientErrorMessage(long status) {
    switch (status) {
        case 404:
            return Msg::reasonNotFound;
        case 403:
            return Msg::reasonForbidden;
        case 429:
            return Msg::reasonTooManyRequests;
        default:
            return Msg::reasonTurnedDown;
    }
}

Msg ReasonMessage(const DownloadFailure& failure) {
    using Reason = DownloadFailure::Reason;
    switch (failure.reason) {
        case Reason::badAddress:
            return Msg::reasonBadAddress;
        case Reason::hostNotFound:
            return Msg::reasonHostNotFound;
        case Reason::refused:
            return Msg::reasonRefused;
        case Reason::timedOut:
            return Msg::reasonTimedOut;
        case Reason::serverError:
            return Msg::reasonServerError;
        case Reason::clientError:
            return ClientErrorMessage(failure.status);
        case Reason::tooLarge:
            return Msg::reasonTooLarge;
        case Reason::tooManyRedirects:
            return Msg::reasonTooManyRedirects;
        case Reason::redirectNotWeb:
            return Msg::reasonRedirectNotWeb;
        case Reason::noReadableText:
            return Msg::reasonNoReadableText;
        case Reason::other:
            break;
    }
    return Msg::reasonTransfer;
}

// What fills the reason's "%1%": the status, the limit that was passed, or libcurl's words.
wxString ReasonDetail(const DownloadFailure& failure) {
    using Reason = DownloadFailure::Reason;
    switch (failure.reason) {
        case Reason::serverError:
        case Reason::clientError:
            return wxString::Format("%ld", failure.status);
        case Reason::timedOut:
            return wxString::Format("%ld", kDownloadTimeoutSeconds);
        case Reason::tooLarge:
            return wxString::Format("%zu", kMaxPageBytes / kMegabyte);
        case Reason::tooManyRedirects:
            return wxString::Format("%ld", kMaxRedirects);
        default:
            return wxString::FromUTF8(failure.detail);
    }
}

}  // namespace

wxString FR::DescribeReason(const DownloadFailure& failure) const {
    return Message(ReasonMessage(failure), ReasonDetail(failure));
}

wxString FR::DescribeFailure(const FailedSite& site) const {
    return Message(Msg::siteFailed, BytesToDisplay(ShownAddress(site.address))) +
           DescribeReason(site.failure) + wxS("\n");
}

wxString FR::DescribeChanges(const std::string& address, const ChangeList& changes) const {
    const auto before = [this](const ItemChange& change) {
        return change.before.empty() ? Text(Msg::noItem) : ItemToDisplay(change.before);
    };
    const ItemChange& asked = changes.listed.front();
    wxString text =
        Message(Msg::changeFound, BytesToDisplay(ShownAddress(address)), ItemToDisplay(asked.now));
    text += Text(Msg::beforeHeading) + wxS("\n") + before(asked) + wxS("\n");
    if (changes.listed.size() > 1) {
        text += wxS("\n") + Text(Msg::otherChanges) + wxS("\n");
        const size_t shown = std::min(changes.listed.size(), kChangesShown);
        for (size_t i = 1; i < shown; ++i) {
            const ItemChange& change = changes.listed[i];
            text += before(change) + Text(Msg::arrow) + ItemToDisplay(change.now) + wxS("\n");
        }
        const size_t rest = changes.listed.size() - shown + changes.unlisted;
        if (rest > 0) {
            text += Message(Msg::andMore, wxString::Format("%zu", rest)) + wxS("\n");
        }
    }
    return text;
}
