// The main window's search pass: the core pass wired to the status bar and the desktop,
// and what it found told afterwards, one alert at a time, when nothing stands in the way.
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <chrono>
#include <set>

#include "app/desktop.h"
#include "app/main_frame.h"
#include "ui/change_dialog.h"
#include "ui/display_text.h"
#include "ui/failure_dialog.h"
#include "ui/placement.h"
#include "watch/item_file.h"
#include "watch/search_pass.h"
#include "watch/shown_address.h"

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

// How much of the changed item a desktop notification shows.
constexpr size_t kNotifiedItemCharacters = 120;

}  // namespace

class FR::PassObserver : public SearchPassObserver {
public:
    void ReportFileError(const std::string& message) override {
        wxLogError("%s", BytesToDisplay(message));
    }
};

class FR::AlertShower : public AlertPresenter {
public:
    explicit AlertShower(FR& frame) : m_frame(frame) {}

    void Beep() override { TheDesktop().beep(); }
    void OpenBrowser(const std::string& address) override {
        TheDesktop().openBrowser(BytesToDisplay(address));
    }
    bool AskKeepWatching(const std::string& address, const ChangeList& changes) override {
        CF dialog(&m_frame, m_frame.DescribeChanges(address, changes));
        return dialog.ShowModal() == 1;
    }
    void ReportFrameset(const std::string& address) override {
        wxMessageBox(m_frame.Message(Msg::framesFound, BytesToDisplay(ShownAddress(address))),
                     m_frame.Text(Msg::programName), wxOK | wxICON_INFORMATION, &m_frame);
    }
    void ReportFailures(const std::vector<FailedSite>& failed) override {
        FailureDialog box(&m_frame, m_frame.Text(Msg::programName),
                          m_frame.DescribeFailures(failed));
        m_frame.m_failureDialog = &box;
        box.ShowModal();
        m_frame.m_failureDialog = nullptr;
    }
    void ReportFileError(const std::string& message) override {
        wxLogError("%s", BytesToDisplay(message));
    }
    void ReportHistoryUnwritable(const std::string& error) override {
        wxMessageBox(m_frame.Message(Msg::historyUnwritable, BytesToDisplay(error)),
                     m_frame.Text(Msg::programName), wxOK | wxICON_WARNING, &m_frame);
    }

private:
    FR& m_frame;
};

// Marks the window's pass as running for as long as it lives. While the pages come in
// the pass lets close requests through; the window must outlive the pass, so such a
// request waits (see OnClose) and is carried out once the pass is over: after the input
// that waited for the pass too, so that no key or click is handled on a window already
// scheduled to go (a box it opened would delete the window under itself).
class FR::RunningPass {
public:
    RunningPass(FR& frame, bool wholeList) : m_frame(frame) {
        if (wholeList) {
            m_frame.m_watch.PassBegins();
        } else {
            m_frame.m_watch.RecheckBegins();
        }
    }
    ~RunningPass() {
        m_frame.m_watch.PassEnds();
        FR* frame = &m_frame;
        if (m_frame.m_watch.Closing()) {
            m_frame.CallAfter([frame] { frame->Close(); });
            return;
        }
        // What fell due meanwhile, and then what the pass found.
        m_frame.CallAfter([frame] {
            frame->RunDueWork();
            frame->ShowWaitingAlerts();
        });
    }
    RunningPass(const RunningPass&) = delete;
    RunningPass& operator=(const RunningPass&) = delete;

private:
    FR& m_frame;
};

void FR::OnClose(wxCloseEvent& event) {
    switch (m_watch.CloseRequested()) {
        case WatchSchedule::Close::now:
            event.Skip();  // the toolkit destroys the window, which saves the list
            return;
        case WatchSchedule::Close::afterPass:
        case WatchSchedule::Close::afterAnswer:
        case WatchSchedule::Close::afterDialogs:
            // Even a close that may not be vetoed waits: destroying the window now would
            // pull it from under the pass or the dialog that runs on this very call stack.
            // It is carried out when that is over (RunningPass, ShowWaitingAlerts, and the
            // last dialog closing).
            if (event.CanVeto()) event.Veto();
            return;
    }
}

void FR::Search() {
    m_watch.RequestPass();
    RunDueWork();
}

void FR::RunDueWork() {
    // A pass that runs comes back here when it ends; a window that is closing starts
    // none: a click that waited for the pass that held the close would otherwise start
    // one on a window about to go.
    if (!m_watch.MayStartPass()) return;
    std::vector<std::string> sites;
    sites.reserve(m_listBoxSites->GetCount());
    for (unsigned int i = 0; i < m_listBoxSites->GetCount(); ++i) {
        sites.push_back(DisplayToBytes(m_listBoxSites->GetString(i)));
    }
    if (m_watch.PassDue()) {
        RunPass(sites, true);
        return;
    }
    if (!m_watch.RecheckDue()) return;
    // Only the sites whose items windows closed; every other site keeps its hour.
    const std::set<std::string> files = m_watch.TakeRechecks();
    std::vector<std::string> rechecked;
    for (const std::string& site : sites) {
        if (site.find('\0') == std::string::npos && files.count(ItemFileName(site)) != 0) {
            rechecked.push_back(site);
        }
    }
    RunPass(rechecked, false);
}

void FR::RunPass(const std::vector<std::string>& sites, bool wholeList) {
    RunningPass running(*this, wholeList);
    if (wholeList) {
        m_timer.Stop();
        m_timer.Start(1000, wxTIMER_CONTINUOUS);
    }
    SetStatusText(Text(Msg::searching), 0);

    PassObserver observer;
    PassResult result =
        RunSearchPass(sites, DownloadPages(ProcessPaintAndTimers), observer, m_watch.HeldFiles(),
                      wholeList ? PassScope::wholeList : PassScope::someSites);
    Announce(result.alerts);
    RecordPass(HistoryOf(result, LocalTimeText(std::chrono::system_clock::now())), result.states);
    if (std::optional<FailureAlert> onScreen =
            m_watch.Queue(std::move(result.alerts), result.checked)) {
        if (m_failureDialog) {
            m_failureDialog->SetFailures(DescribeFailures(onScreen->failed));
        }
    }
}

void FR::Announce(const std::vector<Alert>& alerts) {
    bool changed = false;
    for (const Alert& alert : alerts) {
        const auto* change = std::get_if<ChangeAlert>(&alert);
        if (!change) continue;
        changed = true;
        wxString item = ItemToDisplay(change->changes.listed.front().now);
        if (item.length() > kNotifiedItemCharacters) {
            item = item.Left(kNotifiedItemCharacters - 1) + wxS("…");
        }
        TheDesktop().notify(Text(Msg::changeNotice),
                            BytesToDisplay(ShownAddress(change->address)) + wxS("\n") + item);
    }
    // The beep alone is easily missed by someone working in another window. A window
    // not shown yet (the first pass) is about to appear anyway, and has nothing to mark;
    // the toolkit's hint also needs an event loop to yield to (it has none before the
    // main loop runs, and dereferences it anyway).
    // It stays until the user comes back to the window, not for a few seconds only: the
    // user may be away for longer.
    if (changed && IsShown() && !IsActive() && wxEventLoopBase::GetActive()) {
        TheDesktop().askForAttention(*this, wxUSER_ATTENTION_ERROR);
    }
}

void FR::ShowWaitingAlerts() {
    // The first pass's alerts come right after the window is first shown, and may come
    // before the window manager has placed it: centred over a window the toolkit still
    // takes to be at the screen's corner, a dialog would open there.
    if (IsShown() && !IsPlacedOnScreen(this)) {
        if (!m_waitingForPlacement) {
            m_waitingForPlacement = true;
            WhenPlacedOnScreen(this, [this] {
                m_waitingForPlacement = false;
                CallAfter([this] { ShowWaitingAlerts(); });
            });
        }
        return;
    }
    AlertShower shower(*this);
    while (std::optional<Alert> alert = m_watch.TakeAlert()) {
        PresentAlert(*alert, shower);
        m_watch.AlertAnswered();
        // A close that came while the dialog was open ends the program now; the alerts
        // still waiting keep the flags already written.
        if (m_watch.Closing()) {
            CallAfter([this] { Close(); });
            return;
        }
    }
}
