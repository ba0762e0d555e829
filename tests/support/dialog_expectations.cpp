/*
 * Finds the change dialog's label by window name and returns its text, or an empty string if there
 * is none.
 */
#include "tests/support/dialog_expectations.h"

#include <wx/stattext.h>

wxString ChangeDialogText(CF* dialog) {
    auto* label = wxDynamicCast(wxWindow::FindWindowByName("staticText", dialog), wxStaticText);
    return label ? label->GetLabelText() : wxString();
}
