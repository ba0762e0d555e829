// The part of the screen a dialog may take: the work area of the display it shows on.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// The work area of the display that holds `window` (or its parent, for a dialog not yet
// placed), the first display when neither is on one.
wxRect ScreenAreaOf(wxWindow* window);
