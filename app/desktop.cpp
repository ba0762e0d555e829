#include "app/desktop.h"

#include <libnotify/notify.h>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <cstdlib>
#include <deque>
#include <string>

#include "res/varn_icon.h"

namespace {

// The name the notification server shows as the sender, and the name of the menu entry
// and of the icon in the icon theme, which the install puts there: GNOME ties the
// notifications to the program's entry by it.
constexpr char kApplicationName[] = "Varnwatch";
constexpr char kApplicationId[] = "io.github.varnwatch.Varnwatch";
// The action a server runs when the notification itself is clicked.
constexpr char kDefaultAction[] = "default";
// Notifications kept alive for their actions; an older one's click is no longer heard.
constexpr size_t kNotificationsKept = 32;

// Without a session bus the desktop has no notification server to reach; asking would
// only make the library try to start a bus of its own, which on a desktop never fails
// and elsewhere only ends in an error.
bool SessionBusKnown() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat info {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

void OnDefaultAction(NotifyNotification*, char*, gpointer) { BringWindowsToFront(); }

// The library hears a notification's actions only while its object lives, so the last
// few are kept.
void Keep(NotifyNotification* notification) {
    static auto& kept = *new std::deque<NotifyNotification*>;
    kept.push_back(notification);
    if (kept.size() > kNotificationsKept) {
        g_object_unref(kept.front());
        kept.pop_front();
    }
}

// Normal urgency: GNOME shows a low one in its message list only, without a banner.
// Clicking the notification brings the program to the front, where what it found waits.
void Notify(const wxString& title, const wxString& text) {
    if (!SessionBusKnown()) return;
    if (!notify_is_initted() && !notify_init(kApplicationName)) return;
    NotifyNotification* notification =
        notify_notification_new(title.utf8_str(), text.utf8_str(), kApplicationId);
    notify_notification_set_app_name(notification, kApplicationName);
    notify_notification_set_urgency(notification, NOTIFY_URGENCY_NORMAL);
    notify_notification_set_hint_string(notification, "desktop-entry", kApplicationId);
    // Where the program is not installed, the theme has no icon of that name; the
    // picture itself goes along.
    notify_notification_set_image_from_pixbuf(notification, VarnIcon().GetPixbuf());
    // Servers that list the actions show the label; the summary says what is shown.
    notify_notification_add_action(notification, kDefaultAction, title.utf8_str(), OnDefaultAction,
                                   nullptr, nullptr);
    notify_notification_show(notification, nullptr);
    Keep(notification);
}

}  // namespace

Desktop& TheDesktop() {
    static Desktop desktop{
        [] { wxBell(); }, [](const wxString& url) { return wxLaunchDefaultBrowser(url, 0); },
        Notify, [](wxTopLevelWindow& window, int kind) { window.RequestUserAttention(kind); }};
    return desktop;
}

bool BringWindowsToFront() {
    wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (main == nullptr || !main->IsShown()) return false;
    if (auto* frame = wxDynamicCast(main, wxTopLevelWindow); frame && frame->IsIconized()) {
        frame->Iconize(false);
    }
    main->Raise();
    for (wxWindow* window : wxTopLevelWindows) {
        if (window != main && window->IsShown()) window->Raise();
    }
    return true;
}
