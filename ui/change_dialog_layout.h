// Layout of the change dialog: message (scrolling when long), "keep watching" box and one
// button.
// Kept in the shape a form designer generates; the behaviour lives in CF.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>

class MyDialog1 : public wxDialog {
public:
    MyDialog1(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
              const wxSize& size, long style);
    ~MyDialog1();

    wxPanel* m_panel;
    wxScrolledWindow* m_scrolledMessage;
    wxStaticText* m_staticTextMessage;
    wxCheckBox* m_checkBoxWatch;
    wxButton* m_button;

protected:
    virtual void OnButtonClick(wxCommandEvent& event) { event.Skip(); }
};
