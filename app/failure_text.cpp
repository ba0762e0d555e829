// Why a download failed, in the user's words: the failure line of the message table
// for the address, and a line with the reason.
#include "app/main_frame.h"
#include "ui/display_text.h"
#include "watch/search_pass.h"

namespace {

int ReasonMessage(DownloadFailure::Reason reason) {
    using Reason = DownloadFailure::Reason;
    switch (reason) {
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

wxString FR::DescribeFailure(const FailedSite& site) const {
    const wxString none;
    const DownloadFailure& failure = site.failure;
    const wxString detail = failure.reason == DownloadFailure::Reason::serverError
                                ? wxString::Format("%ld", failure.status)
                                : wxString::FromUTF8(failure.detail);
    return Message(5, BytesToDisplay(site.address), none, none, none) +
           Message(ReasonMessage(failure.reason), detail, none, none, none) + wxS("\n");
}
