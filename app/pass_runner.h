// Runs the search passes: a pass over the whole list when one is due (the hour ran out,
// the user asked, an address was added), and a pass over the sites whose items windows
// have closed; never two at once. What a pass found is handed on to be recorded and told.
#pragma once

#include <string>
#include <vector>

#include "ui/items_window.h"
#include "watch/search_pass.h"

class AlertTeller;
class HistoryRecorder;
class SiteList;
class Texts;
class WatchSchedule;
class wxFrame;
class wxTimer;

class PassRunner : public ItemsWindowListener {
public:
    // `timer` is the countdown's, restarted by every pass over the whole list.
    PassRunner(wxFrame& window, wxTimer& timer, WatchSchedule& schedule, const SiteList& sites,
               const Texts& texts, AlertTeller& alerts, HistoryRecorder& history);

    // A pass over every listed site, now or, while a pass runs, right after it.
    void Search();
    // Runs the pass that is due, or checks the sites of closed items windows.
    void RunDueWork();

    // An items window may rewrite its site's file when it closes: no pass writes that
    // file while the window is open, and the site is checked once it has closed.
    void ItemsWindowOpened(const std::string& fileName) override;
    void ItemsWindowClosed(const std::string& fileName) override;

private:
    class Running;

    void RunPass(const std::vector<std::string>& sites, PassScope scope);
    // The pass itself: downloads, compares and writes every file. It tells nobody.
    PassResult Run(const std::vector<std::string>& sites, PassScope scope);
    // What a pass found: announced on the desktop at once, recorded, and queued for the
    // dialogs.
    void Tell(PassResult result);
    // After a pass or an items window: what fell due meanwhile, then what waits to be told.
    void ContinueLater();

    wxFrame& m_window;
    wxTimer& m_timer;
    WatchSchedule& m_schedule;
    const SiteList& m_sites;
    const Texts& m_texts;
    AlertTeller& m_alerts;
    HistoryRecorder& m_history;
};
