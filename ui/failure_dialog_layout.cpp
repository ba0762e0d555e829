// Layout of the failure list. Generated shape: create, add to sizer.
#include "ui/failure_dialog_layout.h"

#include <wx/sizer.h>

// Builds the dialog as a panel that fills it, holding the text above the button, each with a
// 5-pixel border all round.
FailureDialogLayout::FailureDialogLayout(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, wxS("dialog")) {
    // Default sizes set no minimum or maximum here; FailureDialog sets its own minimum once the
    // text is filled.
    this->SetSizeHints(wxDefaultSize, wxDefaultSize);

    wxBoxSizer* dialogSizer = new wxBoxSizer(wxVERTICAL);

    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                          wxS("panel"));
    wxBoxSizer* panelSizer = new wxBoxSizer(wxVERTICAL);

    m_textCtrlFailures =
        new wxTextCtrl(m_panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                       wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, wxS("failures"));
    // Proportion 1: the text takes all the height the dialog gains or loses, and the button keeps
    // its own.
    panelSizer->Add(m_textCtrlFailures, 1, wxEXPAND | wxALL, 5);

    m_button = new wxButton(m_panel, wxID_OK, wxS("&OK"), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, wxS("button"));
    m_button->SetDefault();
    panelSizer->Add(m_button, 0, wxEXPAND | wxALL, 5);

    m_panel->SetSizer(panelSizer);
    m_panel->Layout();
    // Sizes the panel to its controls' minimum before it is added to the dialog's sizer.
    panelSizer->Fit(m_panel);
    dialogSizer->Add(m_panel, 1, wxEXPAND, 5);

    this->SetSizer(dialogSizer);
    this->Layout();
}

FailureDialogLayout::~FailureDialogLayout() {}
