// Runs the search passes: a pass over the whole list when one is due (the hour ran out,
// the user asked, an address was added), and a pass over the sites whose items windows
// have closed; never two at once. A pass runs on a thread of its own, away from the
// windows, which go on answering; what it found comes back to the window's thread as one
// result, to be recorded and told.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ui/items_window.h"
#include "watch/recorded_pass.h"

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
    // Waits for a pass that still runs; what it found is not told.
    ~PassRunner();
    PassRunner(const PassRunner&) = delete;
    PassRunner& operator=(const PassRunner&) = delete;

    // A pass over every listed site, now or, while a pass runs, right after it.
    void Search();
    // Runs the pass that is due, or checks the sites of closed items windows.
    void RunDueWork();
    // `action` is carried out once the pass that runs has ended and been told (unless the
    // window is closing then), or at once when none runs. A newer one replaces one waiting.
    void WhenNoPassRuns(std::function<void()> action);
    // Runs `read` while no pass can append to history.txt: the file and what the passes
    // tell afterwards then hold each change once. A pass that has appended its lines but
    // is not told yet is told first.
    void ReadingHistory(const std::function<void()>& read);
    // For a window about to go: waits for the pass that runs, without telling it.
    void WaitForThePass();

    // An items window may rewrite its site's file when it closes: no pass writes that
    // file while the window is open, and the site is checked once it has closed.
    void ItemsWindowOpened(const std::string& fileName) override;
    void ItemsWindowClosed(const std::string& fileName) override;

private:
    void RunPass(const std::vector<std::string>& sites, PassScope scope);
    // The pass's thread: downloads, compares and writes every file and the history.
    void Run(std::vector<std::string> sites, std::multiset<std::string> heldFiles, PassScope scope);
    // Before the window is first shown there is no event loop to come back to: the pass
    // is waited for, with the windows painted and the timers ticking meanwhile.
    void WaitAtStart();
    // On the window's thread, once the pass's thread is done: tells what it found.
    void Collect();
    // What a pass found: announced on the desktop at once, recorded, and queued for the
    // dialogs.
    void Tell(RecordedPass pass);
    void PassEnded();
    // After a pass or an items window: what fell due meanwhile, then what waits to be told.
    void ContinueLater();

    wxFrame& m_window;
    wxTimer& m_timer;
    WatchSchedule& m_schedule;
    const SiteList& m_sites;
    const Texts& m_texts;
    AlertTeller& m_alerts;
    HistoryRecorder& m_history;
    std::function<void()> m_whenNoPassRuns;

    // Held while a pass appends to history.txt and hands its result over, and while the
    // history window reads the file.
    std::mutex m_historyFile;
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::optional<RecordedPass> m_finished;  // guarded by m_mutex
    std::thread m_thread;
};
