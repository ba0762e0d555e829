#include "ui/screen_area.h"

#include <wx/display.h>
#include <wx/window.h>

wxRect ScreenAreaOf(wxWindow* window) {
    wxWindow* placed = window->GetParent() != nullptr ? window->GetParent() : window;
    const int display = wxDisplay::GetFromWindow(placed);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}
