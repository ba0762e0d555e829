// The history window: what the last pass of this run found for each listed site, failed
// sites first, and below it every recorded change, the newest pass first, with the words
// that changed marked. It opens over the main window and no larger than the screen. It is
// not modal; whoever opened it keeps it up to date after each pass. Escape and Ctrl+W
// close it.
#pragma once

#include <wx/dataview.h>

#include <string>
#include <vector>

#include "ui/history_window_layout.h"
#include "watch/history_log.h"
#include "watch/site_state.h"

class HistoryWindow;
class SiteList;
class Texts;

// What the history window asks of the program that opened it.
class HistoryWindowOwner {
public:
    // A row's site, opened in the browser.
    virtual void OpenSite(const std::string& address) = 0;
    // The window is going: a new request opens a new one.
    virtual void HistoryWindowClosed(HistoryWindow* window) = 0;

protected:
    ~HistoryWindowOwner() = default;
};

class HistoryWindow : public HistoryWindowLayout {
public:
    // `entries` oldest first, as the file holds them. A recorded change opens the listed
    // address it stands for, which may carry the password the history leaves out.
    HistoryWindow(wxWindow* parent, const Texts& texts, const SiteList& sites,
                  std::vector<HistoryEntry> entries, HistoryWindowOwner& owner);
    ~HistoryWindow();

    // Changes of a pass that ended while the window is open: they go on top.
    void Append(const std::vector<HistoryEntry>& entries);
    void ShowStates(const std::vector<SiteStates::Row>& rows);

protected:
    void OnCharHook(wxKeyEvent& event) override;
    void OnSiteActivated(wxDataViewEvent& event) override;
    void OnHistoryActivated(wxDataViewEvent& event) override;

private:
    class HistoryModel;
    class StatesModel;

    void ShowCutCells();
    void FitAndCentre();
    void OnClose(wxCloseEvent& event);

    const Texts& m_texts;
    const SiteList& m_sites;
    HistoryWindowOwner& m_owner;
    wxObjectDataPtr<HistoryModel> m_history;
    wxObjectDataPtr<StatesModel> m_states;
};
