// Where windows stand on the screen, as the placement tests compare them.
#pragma once

#include <wx/gdicmn.h>
#include <wx/toplevel.h>

inline wxPoint CentreOf(const wxRect& rect) {
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// Moves `window` to `place` and waits until the display has it there. The toolkit takes
// the new place at once, the window manager some time later; a window opened over it in
// between is placed over where it was. Returns whether it got there.
bool MoveAndWait(wxTopLevelWindow* window, wxPoint place);
