#include "ui/placement.h"

#include <wx/toplevel.h>

void CentreOverParent(wxTopLevelWindow* window) {
    // The toolkit would centre on a hidden parent's nominal place, the screen's corner.
    const wxWindow* parent = window->GetParent();
    window->Centre(parent != nullptr && parent->IsShownOnScreen() ? wxBOTH
                                                                  : wxBOTH | wxCENTRE_ON_SCREEN);
}
