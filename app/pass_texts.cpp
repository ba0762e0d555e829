// What a pass tells the user, in the user's words: what changed on a site, and why a
// download failed.
#include <algorithm>

#include "app/main_frame.h"
#include "ui/display_text.h"
#include "watch/search_pass.h"

namespace {

// The change dialog shows the position asked about and this many less one other changed
// positions; the history keeps them all.
constexpr size_t kChangesShown = 50;

// The answers a user can act on have lines of their own; any other refusal says its
// status.
int ClientErrorMessage(long status) {
    switch (status) {
        case 404:
            return 57;
        case 403:
            return 58;
        case 429:
            return 59;
        default:
            return 60;
    }
}

int ReasonMessage(const DownloadFailure& failure) {
    using Reason = DownloadFailure::Reason;
    switch (failure.reason) {
        case Reason::badAddress:
            return 43;
        case Reason::hostNotFound:
            return 44;
        case Reason::refused:
            return 45;
        case Reason::timedOut:
            return 46;
        case Reason::serverError:
            return 47;
        case Reason::clientError:
            return ClientErrorMessage(failure.status);
        case Reason::tooLarge:
            return 48;
        case Reason::tooManyRedirects:
            return 49;
        case Reason::redirectNotWeb:
            return 50;
        case Reason::other:
            break;
    }
    return 51;
}

}  // namespace

wxString FR::DescribeReason(const DownloadFailure& failure) const {
    const wxString none;
    using Reason = DownloadFailure::Reason;
    const bool hasStatus =
        failure.reason == Reason::serverError || failure.reason == Reason::clientError;
    const wxString detail =
        hasStatus ? wxString::Format("%ld", failure.status) : wxString::FromUTF8(failure.detail);
    return Message(ReasonMessage(failure), detail, none, none, none);
}

wxString FR::DescribeFailure(const FailedSite& site) const {
    const wxString none;
    return Message(5, BytesToDisplay(site.address), none, none, none) +
           DescribeReason(site.failure) + wxS("\n");
}

wxString FR::DescribeChanges(const std::string& address, const ChangeList& changes) const {
    const wxString none;
    const auto before = [this](const ItemChange& change) {
        return change.before.empty() ? Text(53) : ItemToDisplay(change.before);
    };
    const ItemChange& asked = changes.listed.front();
    wxString text = Message(4, BytesToDisplay(address), ItemToDisplay(asked.now), none, none);
    text += Text(52) + wxS("\n") + before(asked) + wxS("\n");
    if (changes.listed.size() > 1) {
        text += wxS("\n") + Text(54) + wxS("\n");
        const size_t shown = std::min(changes.listed.size(), kChangesShown);
        for (size_t i = 1; i < shown; ++i) {
            const ItemChange& change = changes.listed[i];
            text += before(change) + Text(55) + ItemToDisplay(change.now) + wxS("\n");
        }
        const size_t rest = changes.listed.size() - shown + changes.unlisted;
        if (rest > 0) {
            text += Message(56, wxString::Format("%zu", rest), none, none, none) + wxS("\n");
        }
    }
    return text;
}
