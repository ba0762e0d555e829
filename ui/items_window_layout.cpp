// Layout of the items window. Generated shape: create, add to sizer, connect.
#include "ui/items_window_layout.h"

#include <wx/font.h>
#include <wx/sizer.h>

MyFrame1::MyFrame1(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, wxS("frame")) {
    this->SetSizeHints(wxDefaultSize, wxDefaultSize);

    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);

    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                          wxS("panel"));
    wxBoxSizer* panelSizer = new wxBoxSizer(wxVERTICAL);

    // A long address is shortened in its middle to the window's width instead of being
    // cut off at the right edge.
    m_staticTextWebsite =
        new wxStaticText(m_panel, wxID_ANY, wxS("Website"), wxDefaultPosition, wxDefaultSize,
                         wxST_ELLIPSIZE_MIDDLE | wxST_NO_AUTORESIZE, wxS("staticText"));
    m_staticTextWebsite->Wrap(-1);
    m_staticTextWebsite->SetFont(
        wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxS("Sans")));
    panelSizer->Add(m_staticTextWebsite, 0, wxEXPAND | wxALL, 5);

    wxArrayString noChoices;
    m_checkListItems = new wxCheckListBox(m_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          noChoices, 0, wxDefaultValidator, wxS("listBox"));
    panelSizer->Add(m_checkListItems, 1, wxEXPAND | wxALL, 5);

    m_staticTextHint =
        new wxStaticText(m_panel, wxID_ANY, wxS("(the checked items will be watched)"),
                         wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    m_staticTextHint->Wrap(-1);
    panelSizer->Add(m_staticTextHint, 0, wxEXPAND | wxALL, 5);

    m_button = new wxButton(m_panel, wxID_ANY, wxS("&OK"), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, wxS("button"));
    // Centring is left out: with wxEXPAND it has no effect and the toolkit asserts on it.
    panelSizer->Add(m_button, 0, wxEXPAND | wxALL, 5);

    m_panel->SetSizer(panelSizer);
    m_panel->Layout();
    panelSizer->Fit(m_panel);
    frameSizer->Add(m_panel, 1, wxEXPAND, 5);

    this->SetSizer(frameSizer);
    this->Layout();

    m_button->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MyFrame1::OnButtonClick),
                      NULL, this);
}

MyFrame1::~MyFrame1() {
    m_button->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                         wxCommandEventHandler(MyFrame1::OnButtonClick), NULL, this);
}
