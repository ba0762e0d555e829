// The history window: what the last pass of this run found for each listed site, failed
// sites first, and below it every recorded change, newest first. It is not modal; the
// main window keeps it up to date after each pass.
#pragma once

#include <wx/dataview.h>

#include <vector>

#include "ui/history_window_layout.h"
#include "watch/history_log.h"
#include "watch/site_state.h"

class FR;

class HistoryWindow : public MyFrame3 {
public:
    // `entries` oldest first, as the file holds them.
    HistoryWindow(FR* frame, std::vector<HistoryEntry> entries);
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

    void OnClose(wxCloseEvent& event);

    FR* m_frame;
    wxObjectDataPtr<HistoryModel> m_history;
    wxObjectDataPtr<StatesModel> m_states;
};
