#include "app/desktop.h"

#include <wx/notifmsg.h>
#include <wx/utils.h>

#include <deque>
#include <memory>

#include "res/varn_icon.h"

namespace {

// The toolkit ties a notification's signals to its object: the object must live while
// the desktop may still report on it, so the last few are kept (to the end of the
// program: freed after the toolkit has gone, they would call into it).
void Notify(const wxString& title, const wxString& text) {
    static auto& shown = *new std::deque<std::unique_ptr<wxNotificationMessage>>;
    auto message = std::make_unique<wxNotificationMessage>(title, text);
    message->SetIcon(VarnIcon());
    message->Show(wxNotificationMessage::Timeout_Auto);
    shown.push_back(std::move(message));
    if (shown.size() > 32) shown.pop_front();
}

}  // namespace

Desktop& TheDesktop() {
    static Desktop desktop{[] { wxBell(); },
                           [](const wxString& url) { return wxLaunchDefaultBrowser(url, 0); },
                           Notify};
    return desktop;
}
