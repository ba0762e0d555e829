#include "app/pass_runner.h"

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <chrono>
#include <system_error>
#include <utility>

#include "app/alert_teller.h"
#include "app/history_recorder.h"
#include "ui/display_text.h"
#include "ui/texts.h"
#include "watch/item_file.h"
#include "watch/site_list.h"
#include "watch/watch_schedule.h"

namespace {

// How often the first pass's wait looks whether the pass is over, between repaints.
constexpr std::chrono::milliseconds kStartWaitStep{10};

// Repaints the windows and lets timers tick while the first pass runs; clicks and keys
// stay queued until it is over, as they did when the pass blocked.
void ProcessPaintAndTimers() {
    constexpr long categories = wxEVT_CATEGORY_UI | wxEVT_CATEGORY_TIMER;
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive()) {
        active->YieldFor(categories);
        return;
    }
    // The first pass runs before the main loop does. A loop of its own, made active
    // for the moment, filters the events the same way.
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    loop.YieldFor(categories);
}

}  // namespace

PassRunner::PassRunner(wxFrame& window, wxTimer& timer, WatchSchedule& schedule,
                       const SiteList& sites, const Texts& texts, AlertTeller& alerts,
                       HistoryRecorder& history)
    : m_window(window),
      m_timer(timer),
      m_schedule(schedule),
      m_sites(sites),
      m_texts(texts),
      m_alerts(alerts),
      m_history(history) {}

PassRunner::~PassRunner() {
    if (m_thread.joinable()) m_thread.join();
}

void PassRunner::Search() {
    m_schedule.RequestPass();
    RunDueWork();
}

void PassRunner::RunDueWork() {
    // A pass that runs comes back here when it ends; a window that is closing starts
    // none: a click that came while the pass that held the close ran would otherwise
    // start one on a window about to go.
    if (!m_schedule.MayStartPass()) return;
    // The pass takes the list as it is now.
    const std::vector<std::string> sites = m_sites.Lines();
    if (m_schedule.PassDue()) {
        RunPass(sites, PassScope::wholeList);
        return;
    }
    if (!m_schedule.RecheckDue()) return;
    // Only the sites whose items windows closed; every other site keeps its hour.
    const std::set<std::string> files = m_schedule.TakeRechecks();
    std::vector<std::string> rechecked;
    for (const std::string& site : sites) {
        if (site.find('\0') == std::string::npos && files.count(ItemFileName(site)) != 0) {
            rechecked.push_back(site);
        }
    }
    RunPass(rechecked, PassScope::someSites);
}

void PassRunner::WhenNoPassRuns(std::function<void()> action) {
    if (!m_schedule.PassRunning()) {
        action();
        return;
    }
    m_whenNoPassRuns = std::move(action);
}

void PassRunner::ReadingHistory(const std::function<void()>& read) {
    std::unique_lock<std::mutex> history(m_historyFile);
    bool appendedUntold = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        appendedUntold = m_finished.has_value();
    }
    if (appendedUntold) {
        history.unlock();
        Collect();
    }
    read();
}

void PassRunner::WaitForThePass() {
    if (!m_thread.joinable()) return;
    m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finished.reset();
    // The answers given while it ran still land: they are the user's.
    m_alerts.LandHeldAnswers();
}

void PassRunner::RunPass(const std::vector<std::string>& sites, PassScope scope) {
    if (scope == PassScope::wholeList) {
        m_schedule.PassBegins();
        m_timer.Stop();
        m_timer.Start(1000, wxTIMER_CONTINUOUS);
    } else {
        m_schedule.RecheckBegins();
    }
    m_window.SetStatusText(m_texts.Text(Msg::searching), 0);
    try {
        m_thread = std::thread(&PassRunner::Run, this, sites, m_schedule.HeldFiles(), scope);
    } catch (const std::system_error& failure) {
        // Said in the user's words by the error box (Texts::DescribeFileError), with the
        // system's why; the library's what() is English.
        wxLogError("%s", BytesToDisplay("search pass can't start: " + failure.code().message()));
        PassEnded();
        return;
    }
    if (!m_window.IsShown()) WaitAtStart();
}

void PassRunner::Run(std::vector<std::string> sites, std::multiset<std::string> heldFiles,
                     PassScope scope) {
    try {
        RecordedPass pass = RunRecordedPass(sites, DownloadPages({}), heldFiles, scope);
        // The history window reads the file only while it holds this lock: it finds each
        // change either in the file or in what the pass tells, never in both.
        std::lock_guard<std::mutex> history(m_historyFile);
        AppendPassHistory(pass);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = std::move(pass);
    } catch (...) {
        // Only the memory for the result itself can run out here: the pass ends with
        // nothing to tell, and the windows go on.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished.emplace();
    }
    m_done.notify_all();
    try {
        m_window.CallAfter([this] { Collect(); });
    } catch (...) {
        // Without memory for the call, the next pass that is asked for collects this one.
    }
}

void PassRunner::WaitAtStart() {
    for (;;) {
        ProcessPaintAndTimers();
        // A yield may have handed the result over already.
        if (!m_thread.joinable()) return;
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_done.wait_for(lock, kStartWaitStep, [this] { return m_finished.has_value(); })) {
            lock.unlock();
            Collect();
            return;
        }
    }
}

void PassRunner::Collect() {
    std::optional<RecordedPass> pass;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_finished) return;  // collected already, by the first pass's wait
        pass = std::move(m_finished);
        m_finished.reset();
    }
    m_thread.join();
    for (const std::string& error : pass->fileErrors) {
        wxLogError("%s", BytesToDisplay(error));
    }
    Tell(std::move(*pass));
    // An answer given while the pass ran lands on the files as the pass left them, as if
    // it had been given after it.
    m_alerts.LandHeldAnswers();
    PassEnded();
}

void PassRunner::Tell(RecordedPass pass) {
    m_alerts.Announce(pass.result.alerts);
    m_history.RecordPass(pass.history, pass.result.states, pass.historyError);
    m_alerts.Queue(std::move(pass.result.alerts), pass.result.checked);
}

void PassRunner::PassEnded() {
    m_schedule.PassEnds();
    // A close request waited for the pass: it is carried out now, and nothing else.
    if (m_schedule.Closing()) {
        wxFrame* window = &m_window;
        window->CallAfter([window] { window->Close(); });
        m_whenNoPassRuns = nullptr;
        return;
    }
    if (m_whenNoPassRuns) {
        const std::function<void()> action = std::move(m_whenNoPassRuns);
        m_whenNoPassRuns = nullptr;
        action();
    }
    ContinueLater();
}

void PassRunner::ContinueLater() {
    m_window.CallAfter([this] {
        RunDueWork();
        m_alerts.ShowWaiting();
    });
}

void PassRunner::ItemsWindowOpened(const std::string& fileName) {
    m_schedule.ItemsWindowOpened(fileName);
}

void PassRunner::ItemsWindowClosed(const std::string& fileName) {
    m_schedule.ItemsWindowClosed(fileName);
    // The window has written its file: its site is checked now, and the changes found
    // while it was open may be told.
    ContinueLater();
}
