// What the program does to the desktop outside its own windows: the beep and the
// browser. Tests swap these to observe the calls; the program uses the defaults.
#pragma once

#include <wx/string.h>

#include <functional>

struct Desktop {
    std::function<void()> beep;
    std::function<bool(const wxString& url)> openBrowser;
};

Desktop& TheDesktop();
