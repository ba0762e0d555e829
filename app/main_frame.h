// FR, the main window: the site list, the message table and, from the layout
// it derives from, every control of the window.
#pragma once

#include <wx/timer.h>

#include <string>
#include <utility>
#include <vector>

#include "app/focus_keeper.h"
#include "app/message_table.h"
#include "app/reason_table.h"
#include "ui/main_frame_layout.h"
#include "watch/site_state.h"
#include "watch/watch_schedule.h"

class FailureDialog;
class HistoryWindow;
class wxAboutDialogInfo;
struct HistoryEntry;

class FR : public MyFrame2 {
public:
    FR();
    ~FR();

    void SetLanguageTexts();
    // The message with its placeholders "%1%" to "%4%" filled; those not given vanish.
    wxString Message(Msg name, const wxString& a1 = wxString(), const wxString& a2 = wxString(),
                     const wxString& a3 = wxString(), const wxString& a4 = wxString()) const;
    // A message without placeholders.
    wxString Text(Msg name) const { return Message(name); }
    // A pass over every listed site, now or, while a pass runs, right after it.
    void Search();
    void OnTimer(wxTimerEvent& event);
    // When passes run and when the user is told: tests drive the countdown through it.
    WatchSchedule& Watch() { return m_watch; }
    // A failed site as the failure list shows it: the address, the failure line and why.
    wxString DescribeFailure(const FailedSite& site) const;
    // The change dialog's text: the position asked about, what it held before, and the
    // site's other changed positions.
    wxString DescribeChanges(const std::string& address, const ChangeList& changes) const;

    // An items window may rewrite its site's file when it closes: no pass writes that
    // file while the window is open, and the site is checked once it has closed.
    void ItemsWindowOpened(const std::string& fileName);
    void ItemsWindowClosed(const std::string& fileName);

    // The failure list of a pass as one text: how many sites failed, then each site's
    // lines, a blank line between sites. Empty when none failed.
    wxString DescribeFailures(const std::vector<FailedSite>& failed) const;

    // What the about box shows: icon, name, version, what the program does, copyright
    // and licence.
    wxAboutDialogInfo AboutInfo() const;

    // --- History and the state of each site (history_wiring.cpp) ---
    // After each pass: appends its changed watched positions to history.txt (telling the
    // user once if that fails), keeps what it found for each site, and shows both in the
    // status bar and an open history window.
    void RecordPass(const std::vector<HistoryEntry>& changes,
                    const std::vector<std::pair<std::string, SiteState>>& states);
    // Opens the history window, or brings the open one to the front.
    void ShowHistory();
    // The open history window is going.
    void HistoryWindowClosed(HistoryWindow* window);
    // Why a download failed, one line: "Grund: ...".
    wxString DescribeReason(const DownloadFailure& failure) const;
    // What the last pass found for a site, as the status bar and the history window say.
    wxString DescribeOutcome(const SiteState& state) const;
    wxString DescribeState(const SiteState& state) const;
    // The list's addresses as websites.txt holds them.
    std::vector<std::string> ListedSites() const;

protected:
    void OnActivate(wxActivateEvent& event) override;
    void OnInfo(wxCommandEvent& event) override;
    void OnUrlKeyDown(wxKeyEvent& event) override;
    void OnAddUrl(wxCommandEvent& event) override;
    void OnDeleteUrl(wxCommandEvent& event) override;
    void OnSetItems(wxCommandEvent& event) override;
    void OnSiteSelected(wxCommandEvent& event) override;
    void OnSiteDoubleClicked(wxCommandEvent& event) override;
    void OnSitesKeyDown(wxKeyEvent& event) override;
    void OnSearchNow(wxCommandEvent& event) override;
    void OnShowHistory(wxCommandEvent& event) override;

private:
    friend struct FRAccess;  // lets the window tests look inside

    class PassObserver;
    class AlertShower;
    class RunningPass;

    void OnClose(wxCloseEvent& event);
    // Runs the pass that is due, or checks the sites of closed items windows.
    void RunDueWork();
    void RunPass(const std::vector<std::string>& sites, bool wholeList);
    // Tells the desktop at once about each changed site; the dialogs wait their turn.
    void Announce(const std::vector<Alert>& alerts);
    // Shows the waiting alerts one after the other, as long as nothing stands in the way.
    void ShowWaitingAlerts();

    void LoadSiteList();
    // After an add or delete: saves the list, or tells once why it cannot be saved.
    void SiteListChanged();
    void SaveSiteList();

    wxTimer m_timer;
    WatchSchedule m_watch;
    MessageTable m_messages;
    ReasonTable m_reasons;
    wxString m_version;
    int m_language;
    // Set when websites.txt exists but could not be read: the list on screen must then
    // never replace the user's file.
    bool m_siteListUnreadable = false;
    // The user has been told once that changes to the list cannot be saved.
    bool m_toldListUnsaved = false;
    // The list of failed sites while it is on screen: a newer pass's list replaces its text.
    FailureDialog* m_failureDialog = nullptr;
    // Alerts wait for the window manager to place the window just shown.
    bool m_waitingForPlacement = false;

    // Keys of the whole window, whichever control has the keyboard.
    void OnWindowKey(wxKeyEvent& event);
    // The about box is the toolkit's own and not modal: one at a time, gone with us.
    void CloseAboutBox();
    void AboutBoxClosed();
    // Gives the keyboard back after the program's dialogs and the about box.
    FocusKeeper m_focusKeeper;

    // --- History and the state of each site ---
    // The status bar's second field: the state of the selected site. The window's list
    // of states drops sites no longer listed.
    void ShowSiteStates();
    SiteStates m_siteStates;
    HistoryWindow* m_historyWindow = nullptr;
    bool m_toldHistoryUnwritable = false;
};
