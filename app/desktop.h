// What the program does to the desktop outside its own windows: the beep, the browser
// and the notifications. Tests swap these to observe the calls; the program uses the
// defaults.
#pragma once

#include <wx/string.h>

#include <functional>

struct Desktop {
    std::function<void()> beep;
    std::function<bool(const wxString& url)> openBrowser;
    // A notification through the desktop's notification server; without one (no session
    // bus) nothing is shown and nothing else happens.
    std::function<void(const wxString& title, const wxString& text)> notify;
};

Desktop& TheDesktop();
