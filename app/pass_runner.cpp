#include "app/pass_runner.h"

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <chrono>
#include <set>

#include "app/alert_teller.h"
#include "app/history_recorder.h"
#include "ui/display_text.h"
#include "ui/texts.h"
#include "watch/item_file.h"
#include "watch/site_list.h"
#include "watch/watch_schedule.h"

namespace {

// Repaints the windows and lets timers tick while the pages of a pass come in; clicks
// and keys stay queued until the pass is over, as they did when the pass blocked.
// Disabling the windows instead would make them flicker grey.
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

class PassErrors : public SearchPassObserver {
public:
    void ReportFileError(const std::string& message) override {
        wxLogError("%s", BytesToDisplay(message));
    }
};

}  // namespace

// Marks a pass as running for as long as it lives. While the pages come in the pass
// lets close requests through; the window must outlive the pass, so such a request waits
// (see FR::OnClose) and is carried out once the pass is over: after the input that waited
// for the pass too, so that no key or click is handled on a window already scheduled to
// go (a box it opened would delete the window under itself).
class PassRunner::Running {
public:
    Running(PassRunner& runner, PassScope scope) : m_runner(runner) {
        if (scope == PassScope::wholeList) {
            m_runner.m_schedule.PassBegins();
        } else {
            m_runner.m_schedule.RecheckBegins();
        }
    }
    ~Running() {
        m_runner.m_schedule.PassEnds();
        if (m_runner.m_schedule.Closing()) {
            wxFrame* window = &m_runner.m_window;
            window->CallAfter([window] { window->Close(); });
            return;
        }
        m_runner.ContinueLater();
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    PassRunner& m_runner;
};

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

void PassRunner::Search() {
    m_schedule.RequestPass();
    RunDueWork();
}

void PassRunner::RunDueWork() {
    // A pass that runs comes back here when it ends; a window that is closing starts
    // none: a click that waited for the pass that held the close would otherwise start
    // one on a window about to go.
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

void PassRunner::RunPass(const std::vector<std::string>& sites, PassScope scope) {
    Running running(*this, scope);
    if (scope == PassScope::wholeList) {
        m_timer.Stop();
        m_timer.Start(1000, wxTIMER_CONTINUOUS);
    }
    m_window.SetStatusText(m_texts.Text(Msg::searching), 0);
    Tell(Run(sites, scope));
}

PassResult PassRunner::Run(const std::vector<std::string>& sites, PassScope scope) {
    PassErrors errors;
    return RunSearchPass(sites, DownloadPages(ProcessPaintAndTimers), errors,
                         m_schedule.HeldFiles(), scope);
}

void PassRunner::Tell(PassResult result) {
    m_alerts.Announce(result.alerts);
    m_history.RecordPass(HistoryOf(result, LocalTimeText(std::chrono::system_clock::now())),
                         result.states);
    m_alerts.Queue(std::move(result.alerts), result.checked);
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
