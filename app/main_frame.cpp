#include "app/main_frame.h"

#include <wx/sizer.h>

#include "app/desktop.h"
#include "res/varn_icon.h"
#include "ui/items_window.h"
#include "ui/label_mnemonic.h"
#include "ui/modal_dialog_reporter.h"
#include "ui/placement.h"
#include "varnwatch_version.h"
#include "watch/durable_write.h"

FR::FR()
    : MyFrame2(NULL, wxID_ANY, wxS("Varnwatch"), wxDefaultPosition, wxSize(776, 417),
               wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL),
      m_aboutBox(m_focusKeeper),
      m_siteList(*this, *m_listBoxSites, m_messages),
      m_alerts(*this, m_schedule, m_messages),
      m_history(*this, m_siteList, m_messages, m_alerts),
      m_passes(*this, m_timer, m_schedule, m_siteList.Sites(), m_messages, m_alerts, m_history) {
    SetIcon(VarnIcon());
    m_version = wxString::FromAscii(VARNWATCH_VERSION);
    m_language = 0;
    m_timer.Connect(wxEVT_TIMER, wxTimerEventHandler(FR::OnTimer), NULL, this);
    Bind(wxEVT_CLOSE_WINDOW, &FR::OnClose, this);
    // A change waits while any dialog or box of the program is open, and is told once
    // the last one has closed.
    ModalDialogReporter::Instance().opened = [this] { m_alerts.DialogOpened(); };
    ModalDialogReporter::Instance().closed = [this] { m_alerts.DialogClosed(); };
    Bind(wxEVT_CHAR_HOOK, &FR::OnWindowKey, this);
    TrackPlacement(this);
    // Message boxes and the about box are made by the toolkit: they take this icon too.
    UseVarnIconForEveryWindow();
    SetLanguageTexts();
    ShowTexts();

    // Writes killed half-way leave their temporary files behind; nothing else would
    // ever remove them. The main window exists only while the program holds the
    // folder's lock (App), so no write of another program can be under way here.
    RemoveLeftoverTemporaryFiles(".");
    m_siteList.Load();
    // The window appears only after this first pass, which also starts the countdown.
    Search();
}

FR::~FR() {
    // A window destroyed without a close request that could wait (the session ends) waits
    // here for the pass's thread, which writes the files and the history.
    m_passes.WaitForThePass();
    m_aboutBox.Close();
    // An open items window writes its file and reports back when it goes; let it do so
    // while this window is still whole. Nothing more runs then.
    m_schedule.CloseRequested();
    ModalDialogReporter::Instance().opened = nullptr;
    ModalDialogReporter::Instance().closed = nullptr;
    for (wxWindow* child : wxWindowList(GetChildren())) {
        if (child->IsTopLevel()) delete child;
    }
    m_timer.Stop();
    m_timer.Disconnect(wxEVT_TIMER, wxTimerEventHandler(FR::OnTimer), NULL, this);
    m_siteList.Save();
}

void FR::SetLanguageTexts() { m_messages.Fill(m_language); }

wxString FR::Message(Msg name, const wxString& a1, const wxString& a2, const wxString& a3,
                     const wxString& a4) const {
    return m_messages.Message(name, a1, a2, a3, a4);
}

void FR::ShowTexts() {
    SetTitle(m_messages.Text(Msg::programName) + wxS(" - ") + m_version);
    // Each menu and button is reached with Alt and its first letter ("&" marks it; the
    // text shows as it is, the letter underlined while Alt is held).
    const auto marked = [this](Msg name) { return wxS("&") + m_messages.Text(name); };
    m_menubar->SetMenuLabel(0, marked(Msg::viewMenu));
    m_menuItemHistory->SetItemLabel(marked(Msg::historyItem) + wxS("\tCtrl+H"));
    m_menubar->SetMenuLabel(1, marked(Msg::helpMenu));
    m_menuItemInfo->SetItemLabel(marked(Msg::infoItem));
    m_textCtrlUrl->SetToolTip(m_messages.Text(Msg::urlTip));
    m_buttonAdd->SetLabel(marked(Msg::addButton));
    m_buttonDelete->SetLabel(marked(Msg::deleteButton));
    m_buttonItems->SetLabel(marked(Msg::itemsButton));
    m_buttonSearch->SetLabel(marked(Msg::searchButton));
    MarkLabelFor(*m_staticTextUrl, *m_textCtrlUrl);
    MarkLabelFor(*m_staticTextWebsites, *m_listBoxSites);
    // The labels above are wider than the layout's placeholders: the window may shrink
    // only as far as its controls still fit with them.
    SetMinClientSize(GetSizer()->GetMinSize());
    // A client size set before the first Show makes the toolkit lay the window out at
    // its real size from the start. Otherwise, under a window manager that reports frame
    // extents, wxGTK first lays it out at a 2 x 1 placeholder size, which squeezes the
    // menu bar below its minimum width and makes GTK report negative space.
    SetClientSize(GetClientSize());
}

void FR::Search() { m_passes.Search(); }

// The pass runs on time whatever window is open: what it finds waits for the user.
void FR::OnTimer(wxTimerEvent&) {
    if (m_schedule.Tick()) m_passes.RunDueWork();
    SetStatusText(m_messages.Countdown(m_schedule.MinutesLeft(), m_schedule.SecondsLeft()), 0);
}

void FR::OnClose(wxCloseEvent& event) {
    switch (m_schedule.CloseRequested()) {
        case WatchSchedule::Close::now:
            event.Skip();  // the toolkit destroys the window, which saves the list
            return;
        case WatchSchedule::Close::afterPass:
        case WatchSchedule::Close::afterAnswer:
        case WatchSchedule::Close::afterDialogs:
            // Even a close that may not be vetoed waits: destroying the window now would
            // pull it from under the pass or the dialog that runs on this very call stack.
            // It is carried out when that is over (the pass runner, the alert teller, and
            // the last dialog closing).
            if (event.CanVeto()) event.Veto();
            return;
    }
}

void FR::OnActivate(wxActivateEvent& event) {
    // Only on activation: focusing a control of an inactive window asks for that window
    // to be activated again, which would take the keyboard from the window the user went
    // to, such as the items window in front of this disabled one.
    if (!event.GetActive()) {
        m_focusKeeper.Deactivated(this);
        return;
    }
    // Back from one of our own dialogs, the keyboard goes where it was before.
    if (!m_focusKeeper.ReturnOnActivation(this)) m_textCtrlUrl->SetFocus();
}

void FR::OnInfo(wxCommandEvent&) { m_aboutBox.Show(this, AboutInfo(m_messages, m_version)); }

void FR::OnUrlKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_RETURN) {
        event.Skip();
        return;
    }
    wxCommandEvent add(wxEVT_NULL, 0);
    OnAddUrl(add);
}

void FR::OnAddUrl(wxCommandEvent&) {
    const SiteListBox::Addition addition = m_siteList.AddFrom(*m_textCtrlUrl);
    if (addition.alreadyListed) {
        // Beside the countdown, where the selected site's state shows.
        SetStatusText(m_messages.Text(Msg::alreadyListed), 1);
        m_textCtrlUrl->SetValue(m_listBoxSites->GetStringSelection());
    }
    if (addition.added) Search();
}

void FR::OnDeleteUrl(wxCommandEvent&) {
    if (m_siteList.DeleteSelected()) m_history.ShowSiteStates();
}

void FR::OnSetItems(wxCommandEvent&) {
    const wxString address = m_listBoxSites->GetStringSelection();
    if (address.empty()) return;
    // A pass may be writing the site's file: the window opens once it is over, on the
    // file as the pass left it, if the site is still listed then.
    m_passes.WhenNoPassRuns([this, address] {
        if (m_listBoxSites->FindString(address, true) == wxNOT_FOUND) return;
        SS* itemsWindow = new SS(this, m_messages, address, m_passes);
        itemsWindow->SetIcon(VarnIcon());
        itemsWindow->Show();
    });
}

void FR::OnSiteSelected(wxCommandEvent&) {
    m_textCtrlUrl->SetValue(m_listBoxSites->GetStringSelection());
    m_history.ShowSiteStates();
}

void FR::OnSiteDoubleClicked(wxCommandEvent&) {
    TheDesktop().openBrowser(m_listBoxSites->GetStringSelection());
}

void FR::OnSitesKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if ((key != WXK_DELETE && key != WXK_NUMPAD_DELETE) || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    wxCommandEvent remove(wxEVT_NULL, 0);
    OnDeleteUrl(remove);
}

void FR::OnSearchNow(wxCommandEvent&) { Search(); }

void FR::OnShowHistory(wxCommandEvent&) {
    m_passes.ReadingHistory([this] { m_history.ShowWindow(); });
}

void FR::OnWindowKey(wxKeyEvent& event) {
    // F5 searches now, as the button does, as it reloads in a browser.
    if (event.GetKeyCode() == WXK_F5 && !event.HasAnyModifiers()) {
        Search();
        return;
    }
    event.Skip();
}
