// FailureDialog, the list of the sites a pass could not download. However many there
// are, the dialog fits the screen and appears at once: the list scrolls.
#pragma once

#include "ui/failure_dialog_layout.h"

class FailureDialog : public FailureDialogLayout {
public:
    FailureDialog(wxWindow* parent, const wxString& caption, const wxString& failures);

    wxString Failures() const { return m_textCtrlFailures->GetValue(); }
    // A newer pass's list, in place of one the user has not closed yet.
    void SetFailures(const wxString& failures) { m_textCtrlFailures->SetValue(failures); }
};
