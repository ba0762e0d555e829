// Layout of the failure list: a scrolling, read-only text and one OK button.
// Kept in the shape a form designer generates; the behaviour lives in FailureDialog.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

class FailureDialogLayout : public wxDialog {
public:
    FailureDialogLayout(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                        const wxSize& size, long style);
    ~FailureDialogLayout();

    wxPanel* m_panel;
    wxTextCtrl* m_textCtrlFailures;
    wxButton* m_button;
};
