// What each pass found, kept: its changed watched positions appended to history.txt (the
// user told once when that fails), and the state of each site, shown in the status bar
// for the selected site and in the history window, which it opens and keeps up to date.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/history_window.h"
#include "watch/history_log.h"
#include "watch/site_state.h"

class AlertTeller;
class SiteListBox;
class Texts;
class wxFrame;

class HistoryRecorder : public HistoryWindowOwner {
public:
    HistoryRecorder(wxFrame& window, const SiteListBox& sites, const Texts& texts,
                    AlertTeller& alerts);

    // After each pass, whose changes were appended to history.txt (the user is told once
    // when `appendError` says that failed): keeps what it found for each site, and shows
    // both.
    void RecordPass(const std::vector<HistoryEntry>& changes,
                    const std::vector<std::pair<std::string, SiteState>>& states,
                    const std::string& appendError);
    // Opens the history window, or brings the open one to the front.
    void ShowWindow();
    // The status bar's second field: the state of the selected site. The window's list
    // of states drops sites no longer listed.
    void ShowSiteStates();

    void OpenSite(const std::string& address) override;
    void HistoryWindowClosed(HistoryWindow* window) override;

private:
    wxFrame& m_window;
    const SiteListBox& m_sites;
    const Texts& m_texts;
    AlertTeller& m_alerts;
    SiteStates m_siteStates;
    HistoryWindow* m_historyWindow = nullptr;
    bool m_toldUnwritable = false;
};
