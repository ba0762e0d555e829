// FR, the main window: the site list, the message table and, from the layout
// it derives from, every control of the window.
#pragma once

#include <wx/timer.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ui/main_frame_layout.h"
#include "watch/site_state.h"

struct ChangeList;
struct FailedSite;
struct HistoryEntry;
class HistoryWindow;

class FR : public MyFrame2 {
public:
    FR();
    ~FR();

    void SetLanguageTexts();
    wxString Message(int index, const wxString& a1, const wxString& a2, const wxString& a3,
                     const wxString& a4) const;
    // A message without placeholders.
    wxString Text(int index) const {
        return Message(index, wxString(), wxString(), wxString(), wxString());
    }
    void Search();
    void OnTimer(wxTimerEvent& event);
    // A failed site as the failure list shows it: the address, the failure line and why.
    wxString DescribeFailure(const FailedSite& site) const;
    // The change dialog's text: the position asked about, what it held before, and the
    // site's other changed positions.
    wxString DescribeChanges(const std::string& address, const ChangeList& changes) const;

    // An items window may rewrite its site's file when it closes, so no pass runs
    // while one is open; a pass that falls due then runs once the last one has closed.
    void ItemsWindowOpened();
    void ItemsWindowClosed();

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
    class RunningPass;

    void OnClose(wxCloseEvent& event);

    void LoadSiteList();
    // After an add or delete: saves the list, or tells once why it cannot be saved.
    void SiteListChanged();
    void SaveSiteList();

    wxTimer m_timer;
    int m_minutesLeft;
    int m_secondsLeft;
    std::array<wxString, 99> m_messages;
    wxString m_version;
    int m_language;
    // Set when websites.txt exists but could not be read: the list on screen must then
    // never replace the user's file.
    bool m_siteListUnreadable = false;
    // Set by RunningPass for as long as a pass runs.
    bool m_passRunning = false;
    // A close request that came while a pass ran; carried out when the pass ends.
    bool m_closeRequested = false;
    // The user has been told once that changes to the list cannot be saved.
    bool m_toldListUnsaved = false;
    int m_itemsWindowsOpen = 0;
    bool m_passDue = false;

    // --- History and the state of each site ---
    std::vector<std::string> ListedSites() const;
    // The status bar's second field: the state of the selected site. The window's list
    // of states drops sites no longer listed.
    void ShowSiteStates();
    SiteStates m_siteStates;
    HistoryWindow* m_historyWindow = nullptr;
    bool m_toldHistoryUnwritable = false;
};
