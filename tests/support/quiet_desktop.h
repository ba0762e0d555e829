// The desktop of a window test. While it lives, the beep, the browser, notifications and
// requests for attention reach stubs that record them instead of the user's desktop; a
// test may replace a stub, or pass a call on to the program's own (`real`). The
// program's own come back when it goes, after the windows a fixture destroys.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

#include "app/desktop.h"

class QuietDesktop {
public:
    QuietDesktop();
    ~QuietDesktop();
    QuietDesktop(const QuietDesktop&) = delete;
    QuietDesktop& operator=(const QuietDesktop&) = delete;

    // TheDesktop(), for a test that sets a stub of its own.
    Desktop& stubs;
    // The program's own desktop, as it was before.
    const Desktop real;

    // What reached the stubs, in order.
    int beeps = 0;
    std::vector<std::string> browsed;  // the addresses, UTF-8
    std::vector<wxString> notified;    // the notifications' texts
    std::vector<int> attention;        // the kinds of requests for attention
};
