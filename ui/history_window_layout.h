// Layout of the history window: the sites with what the last pass found, and the list of
// changes. Kept in the shape a form designer generates; the behaviour lives in
// HistoryWindow.
#pragma once

#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>

class HistoryWindowLayout : public wxFrame {
public:
    HistoryWindowLayout(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                        const wxSize& size, long style);
    ~HistoryWindowLayout();

    wxPanel* m_panel;
    wxStaticText* m_staticTextSites;
    wxDataViewCtrl* m_dataViewSites;
    wxStaticText* m_staticTextHistory;
    wxDataViewCtrl* m_dataViewHistory;

protected:
    virtual void OnCharHook(wxKeyEvent& event) { event.Skip(); }
    virtual void OnSiteActivated(wxDataViewEvent& event) { event.Skip(); }
    virtual void OnHistoryActivated(wxDataViewEvent& event) { event.Skip(); }
};
