// What the program does to the desktop outside its own windows: the beep, the browser,
// the notifications and the task bar's mark on a window that asks for attention. Tests
// swap these to observe the calls; the program uses the defaults.
#pragma once

#include <wx/string.h>

#include <functional>

class wxTopLevelWindow;

struct Desktop {
    std::function<void()> beep;
    std::function<bool(const wxString& url)> openBrowser;
    // A notification through the desktop's notification server; clicking it brings the
    // program's windows to the front. Without a server (no session bus) nothing is shown
    // and nothing else happens.
    std::function<void(const wxString& title, const wxString& text)> notify;
    // The toolkit's request for attention, of a kind of wxUSER_ATTENTION_*: for an
    // INFO request it takes the mark away again after a few seconds, for an ERROR
    // request only when the window becomes active.
    std::function<void(wxTopLevelWindow& window, int kind)> askForAttention;
};

Desktop& TheDesktop();

// Brings the program's windows forward, the main window first, so that an items window
// or a dialog stays in front of it. A main window that is not shown yet (its first pass
// runs) is left hidden: false then.
bool BringWindowsToFront();
