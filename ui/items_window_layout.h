// Layout of the items window: heading, check list, hint and one button.
// Kept in the shape a form designer generates; the behaviour lives in SS.
#pragma once

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>

class MyFrame1 : public wxFrame {
public:
    MyFrame1(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
             const wxSize& size, long style);
    ~MyFrame1();

    wxPanel* m_panel;
    wxStaticText* m_staticTextWebsite;
    wxCheckListBox* m_checkListItems;
    wxStaticText* m_staticTextHint;
    wxButton* m_button;

protected:
    virtual void OnButtonClick(wxCommandEvent& event) { event.Skip(); }
};
