// Layout of the main window. Generated shape: create, add to sizer, connect.
#include "ui/main_frame_layout.h"

#include <wx/font.h>
#include <wx/sizer.h>

// Builds the menu bar, a two-field status bar and one panel holding the URL row, the button row,
// the site list and the search button, then connects every event to a virtual handler declared in
// the header; a derived class overrides the ones it needs.
MyFrame2::MyFrame2(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, wxS("frame")) {
    this->SetSizeHints(wxDefaultSize, wxDefaultSize);

    // Two fields with a size grip; SetStatusWidths below needs exactly as many widths as there are
    // fields.
    m_statusBar = this->CreateStatusBar(2, wxST_SIZEGRIP, wxID_ANY, wxS("status_line"));
    // Negative widths are shares of the bar: -1 and -2 give the first field one third and the
    // second two thirds, 200 and 400 pixels on a 600 pixel bar.
    const int statusWidths[] = {-1, -2};
    m_statusBar->SetStatusWidths(2, statusWidths);
    m_menubar = new wxMenuBar(0);
    m_menuView = new wxMenu(wxEmptyString, 0);
    // The text after the tab is the accelerator, so Ctrl+H selects this item anywhere in the
    // frame.
    m_menuItemHistory =
        new wxMenuItem(m_menuView, wxID_ANY, wxS("History\tCtrl+H"), wxEmptyString, wxITEM_NORMAL);
    m_menuView->Append(m_menuItemHistory);
    m_menubar->Append(m_menuView, wxS("View"));
    m_menuHelp = new wxMenu(wxEmptyString, 0);
    // The toolkit refuses an empty label for an item that has no stock identifier.
    m_menuItemInfo =
        new wxMenuItem(m_menuHelp, wxID_ANY, wxS("Info"), wxEmptyString, wxITEM_NORMAL);
    m_menuHelp->Append(m_menuItemInfo);
    m_menubar->Append(m_menuHelp, wxS("a"));
    // The frame takes ownership of the menu bar, its menus and their items.
    this->SetMenuBar(m_menubar);

    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);

    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                          wxS("panel"));
    wxBoxSizer* panelSizer = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* urlRow = new wxBoxSizer(wxHORIZONTAL);

    m_staticTextUrl = new wxStaticText(m_panel, wxID_ANY, wxS("URL:"), wxDefaultPosition,
                                       wxDefaultSize, 0, wxS("staticText"));
    m_staticTextUrl->Wrap(-1);
    // The label keeps its natural width; only the text field beside it stretches.
    urlRow->Add(m_staticTextUrl, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_textCtrlUrl = new wxTextCtrl(m_panel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, wxS("text"));
    m_textCtrlUrl->SetToolTip(wxS("add URLs with Strg-v"));
    // Proportion 1 gives the field all the width the label leaves in the row.
    urlRow->Add(m_textCtrlUrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    panelSizer->Add(urlRow, 0, wxEXPAND, 5);

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    m_buttonAdd = new wxButton(m_panel, wxID_ANY, wxS("add Url to Websites"), wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, wxS("button"));
    // Each of the three buttons has proportion 1, so they share the row's spare width equally on
    // top of their own label widths.
    buttonRow->Add(m_buttonAdd, 1, wxALL, 5);

    m_buttonDelete =
        new wxButton(m_panel, wxID_ANY, wxS("delete Url from Websites"), wxDefaultPosition,
                     wxDefaultSize, 0, wxDefaultValidator, wxS("button"));
    buttonRow->Add(m_buttonDelete, 1, wxALL, 5);

    m_buttonItems = new wxButton(m_panel, wxID_ANY, wxS("set Items"), wxDefaultPosition,
                                 wxDefaultSize, 0, wxDefaultValidator, wxS("button"));
    buttonRow->Add(m_buttonItems, 1, wxALL, 5);
    panelSizer->Add(buttonRow, 0, wxEXPAND, 5);

    m_staticTextWebsites = new wxStaticText(m_panel, wxID_ANY, wxS("Websites"), wxDefaultPosition,
                                            wxDefaultSize, 0, wxS("staticText"));
    m_staticTextWebsites->Wrap(-1);
    // Centred, with no border below it, so the heading sits close to the list.
    panelSizer->Add(m_staticTextWebsites, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxRIGHT | wxLEFT,
                    5);

    // One selection at a time; the horizontal scroll bar lets a long address be scrolled to rather
    // than cut off.
    m_listBoxSites =
        new wxListBox(m_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, NULL,
                      wxLB_SINGLE | wxLB_HSCROLL | wxVSCROLL, wxDefaultValidator, wxS("listBox"));
    m_listBoxSites->SetFont(wxFont(10, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL,
                                   wxFONTWEIGHT_NORMAL, false, wxS("Courier 10 Pitch")));
    // The list is the panel sizer's only item with a proportion, so it takes all spare height.
    panelSizer->Add(m_listBoxSites, 1, wxEXPAND | wxBOTTOM | wxRIGHT | wxLEFT, 5);

    m_buttonSearch = new wxButton(m_panel, wxID_ANY, wxS("Search now"), wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, wxS("button"));
    // Spans the panel's full width.
    panelSizer->Add(m_buttonSearch, 0, wxEXPAND | wxALL, 5);

    m_panel->SetSizer(panelSizer);
    m_panel->Layout();
    // Sizes the panel to its sizer's minimum; the frame sizer then stretches it to fill the frame.
    panelSizer->Fit(m_panel);
    frameSizer->Add(m_panel, 1, wxEXPAND, 5);

    this->SetSizer(frameSizer);
    this->Layout();

    // Handlers connected on the frame without a sink run on the frame itself; menu events reach it
    // from its menu bar.
    this->Connect(wxEVT_ACTIVATE, wxActivateEventHandler(MyFrame2::OnActivate));
    // The item was made with wxID_ANY, so its generated id is read back here and only that item's
    // events reach OnInfo.
    this->Connect(m_menuItemInfo->GetId(), wxEVT_COMMAND_MENU_SELECTED,
                  wxCommandEventHandler(MyFrame2::OnInfo));
    // A key-down handler that does not call Skip stops the key there, and the typed character
    // never reaches the field; the default handler skips.
    m_textCtrlUrl->Connect(wxEVT_KEY_DOWN, wxKeyEventHandler(MyFrame2::OnUrlKeyDown), NULL, this);
    m_buttonAdd->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MyFrame2::OnAddUrl),
                         NULL, this);
    m_buttonDelete->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                            wxCommandEventHandler(MyFrame2::OnDeleteUrl), NULL, this);
    m_buttonItems->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                           wxCommandEventHandler(MyFrame2::OnSetItems), NULL, this);
    // Selection and double click come as separate events and go to separate handlers.
    m_listBoxSites->Connect(wxEVT_COMMAND_LISTBOX_SELECTED,
                            wxCommandEventHandler(MyFrame2::OnSiteSelected), NULL, this);
    m_listBoxSites->Connect(wxEVT_COMMAND_LISTBOX_DOUBLECLICKED,
                            wxCommandEventHandler(MyFrame2::OnSiteDoubleClicked), NULL, this);
    m_listBoxSites->Connect(wxEVT_KEY_DOWN, wxKeyEventHandler(MyFrame2::OnSitesKeyDown), NULL,
                            this);
    m_buttonSearch->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                            wxCommandEventHandler(MyFrame2::OnSearchNow), NULL, this);
    this->Connect(m_menuItemHistory->GetId(), wxEVT_COMMAND_MENU_SELECTED,
                  wxCommandEventHandler(MyFrame2::OnShowHistory));
}

// Undoes each Connect with the same arguments; the controls and menu items are still alive here
// because the base frame destroys its children and its menu bar only later.
MyFrame2::~MyFrame2() {
    this->Disconnect(wxEVT_ACTIVATE, wxActivateEventHandler(MyFrame2::OnActivate));
    this->Disconnect(m_menuItemInfo->GetId(), wxEVT_COMMAND_MENU_SELECTED,
                     wxCommandEventHandler(MyFrame2::OnInfo));
    m_textCtrlUrl->Disconnect(wxEVT_KEY_DOWN, wxKeyEventHandler(MyFrame2::OnUrlKeyDown), NULL,
                              this);
    m_buttonAdd->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MyFrame2::OnAddUrl),
                            NULL, this);
    m_buttonDelete->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                               wxCommandEventHandler(MyFrame2::OnDeleteUrl), NULL, this);
    m_buttonItems->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                              wxCommandEventHandler(MyFrame2::OnSetItems), NULL, this);
    m_listBoxSites->Disconnect(wxEVT_COMMAND_LISTBOX_SELECTED,
                               wxCommandEventHandler(MyFrame2::OnSiteSelected), NULL, this);
    m_listBoxSites->Disconnect(wxEVT_COMMAND_LISTBOX_DOUBLECLICKED,
                               wxCommandEventHandler(MyFrame2::OnSiteDoubleClicked), NULL, this);
    m_listBoxSites->Disconnect(wxEVT_KEY_DOWN, wxKeyEventHandler(MyFrame2::OnSitesKeyDown), NULL,
                               this);
    m_buttonSearch->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                               wxCommandEventHandler(MyFrame2::OnSearchNow), NULL, this);
    this->Disconnect(m_menuItemHistory->GetId(), wxEVT_COMMAND_MENU_SELECTED,
                     wxCommandEventHandler(MyFrame2::OnShowHistory));
}
