// Where windows stand on the screen, as the placement tests compare them.
#pragma once

#include <wx/gdicmn.h>

inline wxPoint CentreOf(const wxRect& rect) {
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}
