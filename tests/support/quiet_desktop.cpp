#include "tests/support/quiet_desktop.h"

// real is initialised as a copy of the desktop before the body replaces its functions through
// stubs, and the destructor assigns that copy back whole.
QuietDesktop::QuietDesktop() : stubs(TheDesktop()), real(TheDesktop()) {
    stubs.beep = [this] { ++beeps; };
    stubs.openBrowser = [this](const wxString& url) {
        browsed.push_back(url.utf8_string());
        return true;
    };
    stubs.notify = [this](const wxString&, const wxString& text) { notified.push_back(text); };
    stubs.askForAttention = [this](wxTopLevelWindow&, int kind) { attention.push_back(kind); };
}

QuietDesktop::~QuietDesktop() { stubs = real; }
