// Layout of the history window. Generated shape: create, add to sizer, connect.
#include "ui/history_window_layout.h"

#include <wx/sizer.h>

// Builds a frame holding one panel with the sites view above the history view, then ties the
// frame's key hook and both views' activation to the virtual handlers declared in the header; the
// pointers are to virtual members, so a derived class's overrides receive the events.
HistoryWindowLayout::HistoryWindowLayout(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, wxS("frame")) {
    // Default sizes on both sides set neither a minimum nor a maximum size for the frame.
    this->SetSizeHints(wxDefaultSize, wxDefaultSize);

    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);

    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                          wxS("panel"));
    wxBoxSizer* panelSizer = new wxBoxSizer(wxVERTICAL);

    m_staticTextSites = new wxStaticText(m_panel, wxID_ANY, wxS("Websites"), wxDefaultPosition,
                                         wxDefaultSize, 0, wxS("staticText"));
    m_staticTextSites->Wrap(-1);
    panelSizer->Add(m_staticTextSites, 0, wxTOP | wxRIGHT | wxLEFT, 5);

    // Single selection: an activation always concerns exactly one row.
    m_dataViewSites =
        new wxDataViewCtrl(m_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxDV_SINGLE | wxDV_ROW_LINES, wxDefaultValidator, wxS("sites"));
    // The second argument is the model column this view column reads, so the sites model must
    // answer columns 0 to 2; the last argument is the width in pixels.
    m_dataViewSites->AppendTextColumn(wxS("Website"), 0, wxDATAVIEW_CELL_INERT, 300);
    m_dataViewSites->AppendTextColumn(wxS("checked"), 1, wxDATAVIEW_CELL_INERT, 160);
    m_dataViewSites->AppendTextColumn(wxS("outcome"), 2, wxDATAVIEW_CELL_INERT, 400);
    // Proportion 1 here against 3 for the history view: of 400 spare pixels of height the sites
    // get 100 and the history 300.
    panelSizer->Add(m_dataViewSites, 1, wxEXPAND | wxALL, 5);

    m_staticTextHistory = new wxStaticText(m_panel, wxID_ANY, wxS("History"), wxDefaultPosition,
                                           wxDefaultSize, 0, wxS("staticText"));
    m_staticTextHistory->Wrap(-1);
    panelSizer->Add(m_staticTextHistory, 0, wxTOP | wxRIGHT | wxLEFT, 5);

    m_dataViewHistory =
        new wxDataViewCtrl(m_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxDV_SINGLE | wxDV_ROW_LINES, wxDefaultValidator, wxS("history"));
    // The history model must answer columns 0 to 4.
    m_dataViewHistory->AppendTextColumn(wxS("Time"), 0, wxDATAVIEW_CELL_INERT, 130);
    m_dataViewHistory->AppendTextColumn(wxS("Website"), 1, wxDATAVIEW_CELL_INERT, 200);
    m_dataViewHistory->AppendTextColumn(wxS("Position"), 2, wxDATAVIEW_CELL_INERT, 70,
                                        wxALIGN_RIGHT);
    m_dataViewHistory->AppendTextColumn(wxS("before"), 3, wxDATAVIEW_CELL_INERT, 240);
    m_dataViewHistory->AppendTextColumn(wxS("now"), 4, wxDATAVIEW_CELL_INERT, 240);
    panelSizer->Add(m_dataViewHistory, 3, wxEXPAND | wxALL, 5);

    m_panel->SetSizer(panelSizer);
    m_panel->Layout();
    // Sizes the panel to its sizer's minimum before the frame sizer stretches it to fill the
    // frame.
    panelSizer->Fit(m_panel);
    frameSizer->Add(m_panel, 1, wxEXPAND, 5);

    this->SetSizer(frameSizer);
    this->Layout();

    // The frame's char hook sees each key before the focused view does, so the handler can act on
    // it whichever control has the focus.
    this->Connect(wxEVT_CHAR_HOOK, wxKeyEventHandler(HistoryWindowLayout::OnCharHook));
    // Passing this as the sink runs the handler on the frame although the event comes from the
    // view.
    m_dataViewSites->Connect(wxEVT_DATAVIEW_ITEM_ACTIVATED,
                             wxDataViewEventHandler(HistoryWindowLayout::OnSiteActivated), NULL,
                             this);
    m_dataViewHistory->Connect(wxEVT_DATAVIEW_ITEM_ACTIVATED,
                               wxDataViewEventHandler(HistoryWindowLayout::OnHistoryActivated),
                               NULL, this);
}

// Each Disconnect repeats its Connect's arguments, or the entry would not be found; the child
// views still exist here because the base window destroys them only later.
HistoryWindowLayout::~HistoryWindowLayout() {
    this->Disconnect(wxEVT_CHAR_HOOK, wxKeyEventHandler(HistoryWindowLayout::OnCharHook));
    m_dataViewSites->Disconnect(wxEVT_DATAVIEW_ITEM_ACTIVATED,
                                wxDataViewEventHandler(HistoryWindowLayout::OnSiteActivated), NULL,
                                this);
    m_dataViewHistory->Disconnect(wxEVT_DATAVIEW_ITEM_ACTIVATED,
                                  wxDataViewEventHandler(HistoryWindowLayout::OnHistoryActivated),
                                  NULL, this);
}
