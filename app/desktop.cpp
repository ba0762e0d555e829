#include "app/desktop.h"

#include <wx/utils.h>

Desktop& TheDesktop() {
    static Desktop desktop{[] { wxBell(); },
                           [](const wxString& url) { return wxLaunchDefaultBrowser(url, 0); }};
    return desktop;
}
