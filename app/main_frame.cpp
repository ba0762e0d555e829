#include "app/main_frame.h"

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <string>
#include <vector>

#include "app/dialog_watch.h"
#include "res/varn_icon.h"
#include "ui/display_text.h"
#include "ui/placement.h"
#include "varnwatch_version.h"
#include "watch/data_files.h"
#include "watch/durable_write.h"
#include "watch/line_file.h"

FR::FR()
    : MyFrame2(NULL, wxID_ANY, wxS("Varnwatch"), wxDefaultPosition, wxSize(776, 417),
               wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL) {
    SetIcon(VarnIcon());
    m_version = wxString::FromAscii(VARNWATCH_VERSION);
    m_language = 0;
    m_timer.Connect(wxEVT_TIMER, wxTimerEventHandler(FR::OnTimer), NULL, this);
    Bind(wxEVT_CLOSE_WINDOW, &FR::OnClose, this);
    // A change waits while any dialog or box of the program is open, and is told once
    // the last one has closed.
    DialogWatch::Instance().opened = [this] { m_watch.DialogOpened(); };
    DialogWatch::Instance().closed = [this] {
        m_watch.DialogClosed();
        CallAfter([this] {
            if (m_watch.Closing()) {
                Close();  // a close that waited for the dialog
            } else {
                ShowWaitingAlerts();
            }
        });
    };
    Bind(wxEVT_CHAR_HOOK, &FR::OnWindowKey, this);
    TrackPlacement(this);
    // Message boxes and the about box are made by the toolkit: they take this icon too.
    UseVarnIconForEveryWindow();
    SetLanguageTexts();

    SetTitle(Text(Msg::programName) + wxS(" - ") + m_version);
    m_menubar->SetMenuLabel(0, Text(Msg::viewMenu));
    m_menuItemHistory->SetItemLabel(Text(Msg::historyItem) + wxS("\tCtrl+H"));
    m_menubar->SetMenuLabel(1, Text(Msg::helpMenu));
    m_menuItemInfo->SetItemLabel(Text(Msg::infoItem));
    m_textCtrlUrl->SetToolTip(Text(Msg::urlTip));
    m_buttonAdd->SetLabel(Text(Msg::addButton));
    m_buttonDelete->SetLabel(Text(Msg::deleteButton));
    m_buttonItems->SetLabel(Text(Msg::itemsButton));
    m_buttonSearch->SetLabel(Text(Msg::searchButton));
    // The labels above are wider than the layout's placeholders: the window may shrink
    // only as far as its controls still fit with them.
    SetMinClientSize(GetSizer()->GetMinSize());
    // A client size set before the first Show makes the toolkit lay the window out at
    // its real size from the start. Otherwise, under a window manager that reports frame
    // extents, wxGTK first lays it out at a 2 x 1 placeholder size, which squeezes the
    // menu bar below its minimum width and makes GTK report negative space.
    SetClientSize(GetClientSize());

    // Writes killed half-way leave their temporary files behind; nothing else would
    // ever remove them. The main window exists only while the program holds the
    // folder's lock (App), so no write of another program can be under way here.
    RemoveLeftoverTemporaryFiles(".");
    LoadSiteList();
    if (!m_listBoxSites->IsEmpty()) m_listBoxSites->SetSelection(0);
    // The window appears only after this first pass, which also starts the countdown.
    Search();
}

FR::~FR() {
    CloseAboutBox();
    // An open items window writes its file and reports back to this window when it
    // goes; let it do so while this window is still whole. Nothing more runs then.
    m_watch.CloseRequested();
    DialogWatch::Instance().opened = nullptr;
    DialogWatch::Instance().closed = nullptr;
    for (wxWindow* child : wxWindowList(GetChildren())) {
        if (child->IsTopLevel()) delete child;
    }
    m_timer.Stop();
    m_timer.Disconnect(wxEVT_TIMER, wxTimerEventHandler(FR::OnTimer), NULL, this);
    SaveSiteList();
}

void FR::LoadSiteList() {
    const LineFileContent content = ReadLineFile(kSiteListFile);
    if (content.status == LineFileStatus::unreadable) {
        m_siteListUnreadable = true;
        wxLogError("%s", BytesToDisplay(content.error));
        return;
    }
    wxArrayString entries;
    entries.reserve(content.lines.size());
    for (const std::string& line : content.lines) entries.push_back(BytesToDisplay(line));
    if (!entries.empty()) m_listBoxSites->Append(entries);
}

void FR::SiteListChanged() {
    if (!m_siteListUnreadable) {
        SaveSiteList();
        return;
    }
    // The list on screen is not what the file holds, and the file is never replaced
    // by it; the user must know that the change will not last.
    if (m_toldListUnsaved) return;
    m_toldListUnsaved = true;
    wxMessageBox(Text(Msg::listUnsaved), Text(Msg::programName), wxOK | wxICON_WARNING, this);
}

void FR::SaveSiteList() {
    if (m_siteListUnreadable) return;
    std::vector<std::string> lines;
    lines.reserve(m_listBoxSites->GetCount());
    for (unsigned int i = 0; i < m_listBoxSites->GetCount(); ++i) {
        lines.push_back(DisplayToBytes(m_listBoxSites->GetString(i)));
    }
    std::string error;
    if (!WriteLineFileAtomically(kSiteListFile, lines, error)) {
        wxLogError("%s", BytesToDisplay(error));
    }
}
