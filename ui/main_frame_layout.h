// Layout of the main window: controls, sizers, menu and status bar, nothing else.
// Kept in the shape a form designer generates; the behaviour lives in FR.
#pragma once

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

// The window's controls as public pointers, filled in by the constructor; the window tree and the
// menu bar own every one of them, so this class deletes none.
class MyFrame2 : public wxFrame {
public:
    MyFrame2(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
             const wxSize& size, long style);
    ~MyFrame2();

    wxStatusBar* m_statusBar;
    wxMenuBar* m_menubar;
    wxPanel* m_panel;
    wxStaticText* m_staticTextUrl;
    wxTextCtrl* m_textCtrlUrl;
    wxButton* m_buttonAdd;
    wxButton* m_buttonDelete;
    wxButton* m_buttonItems;
    wxStaticText* m_staticTextWebsites;
    wxListBox* m_listBoxSites;
    wxButton* m_buttonSearch;
    wxMenu* m_menuHelp;
    wxMenuItem* m_menuItemInfo;
    wxMenu* m_menuView;
    // Connected in the constructor by its generated id, as the Info item is.
    wxMenuItem* m_menuItemHistory;

protected:
    // Each default handler only calls Skip, so an event nobody overrides goes on to the toolkit's
    // own handling; an override of a key handler must decide whether to Skip too.
    virtual void OnActivate(wxActivateEvent& event) { event.Skip(); }
    virtual void OnInfo(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUrlKeyDown(wxKeyEvent& event) { event.Skip(); }
    virtual void OnAddUrl(wxCommandEvent& event) { event.Skip(); }
    virtual void OnDeleteUrl(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSetItems(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSiteSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSiteDoubleClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSitesKeyDown(wxKeyEvent& event) { event.Skip(); }
    virtual void OnSearchNow(wxCommandEvent& event) { event.Skip(); }
    virtual void OnShowHistory(wxCommandEvent& event) { event.Skip(); }
};
