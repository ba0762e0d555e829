#include "app/desktop.h"

#include <wx/notifmsg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "res/varn_icon.h"

namespace {

// Without a session bus the desktop has no notification server to reach; asking would
// only make the toolkit try to start a bus of its own, which on a desktop never fails
// and elsewhere only ends in an error.
bool SessionBusKnown() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat info {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// The toolkit ties a notification's signals to its object: the object must live while
// the desktop may still report on it, so the last few are kept (to the end of the
// program: freed after the toolkit has gone, they would call into it).
void Notify(const wxString& title, const wxString& text) {
    if (!SessionBusKnown()) return;
    static auto& shown = *new std::deque<std::unique_ptr<wxNotificationMessage>>;
    auto message = std::make_unique<wxNotificationMessage>(title, text);
    message->SetIcon(VarnIcon());
    message->Show(wxNotificationMessage::Timeout_Auto);
    shown.push_back(std::move(message));
    if (shown.size() > 32) shown.pop_front();
}

}  // namespace

Desktop& TheDesktop() {
    static Desktop desktop{
        [] { wxBell(); }, [](const wxString& url) { return wxLaunchDefaultBrowser(url, 0); },
        Notify, [](wxTopLevelWindow& window, int kind) { window.RequestUserAttention(kind); }};
    return desktop;
}
