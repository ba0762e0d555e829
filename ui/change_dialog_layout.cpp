// Layout of the change dialog. Generated shape: create, add to sizer, connect.
#include "ui/change_dialog_layout.h"

#include <wx/font.h>
#include <wx/sizer.h>

// Builds the nested layout: the dialog's sizer holds one panel, whose vertical sizer stacks the
// scrolling message, the check box and the button. The names "check" and "button" are what tests
// look the controls up by with FindWindowByName.
MyDialog1::MyDialog1(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, wxS("dialog")) {
    this->SetSizeHints(wxDefaultSize, wxDefaultSize);

    wxBoxSizer* dialogSizer = new wxBoxSizer(wxVERTICAL);

    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                          wxS("panel"));
    wxBoxSizer* panelSizer = new wxBoxSizer(wxVERTICAL);

    m_scrolledMessage = new wxScrolledWindow(m_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                             wxHSCROLL | wxVSCROLL, wxS("scrolledMessage"));
    // The message scrolls in steps of 5 pixels each way once it outgrows the size CF allows the
    // dialog.
    m_scrolledMessage->SetScrollRate(5, 5);
    wxBoxSizer* messageSizer = new wxBoxSizer(wxVERTICAL);

    m_staticTextMessage = new wxStaticText(m_scrolledMessage, wxID_ANY, wxEmptyString,
                                           wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    // No wrapping at this point, and the text starts empty; CF fills and wraps it later.
    m_staticTextMessage->Wrap(-1);
    m_staticTextMessage->SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                                        wxFONTWEIGHT_NORMAL, false, wxS("Sans")));
    messageSizer->Add(m_staticTextMessage, 0, wxALL, 5);

    m_scrolledMessage->SetSizer(messageSizer);
    m_scrolledMessage->Layout();
    messageSizer->Fit(m_scrolledMessage);
    // With proportion 1 and wxEXPAND the message takes all height the check box and button leave,
    // so a taller dialog only grows the message.
    panelSizer->Add(m_scrolledMessage, 1, wxEXPAND | wxALL, 0);

    m_checkBoxWatch =
        new wxCheckBox(m_panel, wxID_ANY, wxS("watch this Item further on"), wxDefaultPosition,
                       wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    // Ticked at the start, so confirming without touching it makes CF's ShowModal give 1.
    m_checkBoxWatch->SetValue(true);
    panelSizer->Add(m_checkBoxWatch, 0, wxEXPAND | wxALL, 5);

    m_button = new wxButton(m_panel, wxID_ANY, wxS("OK"), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, wxS("button"));
    m_button->SetDefault();
    panelSizer->Add(m_button, 0, wxEXPAND | wxALL, 5);

    m_panel->SetSizer(panelSizer);
    m_panel->Layout();
    panelSizer->Fit(m_panel);
    dialogSizer->Add(m_panel, 1, wxEXPAND, 5);

    this->SetSizer(dialogSizer);
    this->Layout();

    // The click reaches the virtual OnButtonClick, which CF overrides to confirm; the destructor
    // disconnects this same handler.
    m_button->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MyDialog1::OnButtonClick),
                      NULL, this);
}

MyDialog1::~MyDialog1() {
    m_button->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                         wxCommandEventHandler(MyDialog1::OnButtonClick), NULL, this);
}
