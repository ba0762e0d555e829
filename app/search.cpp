// The main window's search pass: the core pass, wired to the status bar, the beep,
// the browser, the change dialog and the message boxes.
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "app/desktop.h"
#include "app/main_frame.h"
#include "ui/change_dialog.h"
#include "ui/display_text.h"
#include "ui/failure_dialog.h"
#include "watch/search_pass.h"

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

}  // namespace

class FR::PassObserver : public SearchPassObserver {
public:
    explicit PassObserver(FR& frame) : m_frame(frame) {}

    void ShowSearching() override { m_frame.SetStatusText(m_frame.Text(2), 0); }
    void Beep() override { TheDesktop().beep(); }
    void OpenBrowser(const std::string& address) override {
        TheDesktop().openBrowser(BytesToDisplay(address));
    }
    bool AskKeepWatching(const std::string& address, const ChangeList& changes) override {
        CF dialog(&m_frame, m_frame.DescribeChanges(address, changes));
        return dialog.ShowModal() == 1;
    }
    void ReportFrameset(const std::string& address) override {
        const wxString none;
        wxMessageBox(m_frame.Message(3, BytesToDisplay(address), none, none, none), m_frame.Text(0),
                     wxOK | wxICON_INFORMATION, &m_frame);
    }
    void ReportFileError(const std::string& message) override {
        wxLogError("%s", BytesToDisplay(message));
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
    explicit RunningPass(FR& frame) : m_frame(frame) { m_frame.m_passRunning = true; }
    ~RunningPass() {
        m_frame.m_passRunning = false;
        if (m_frame.m_closeRequested) m_frame.CallAfter([frame = &m_frame] { frame->Close(); });
    }
    RunningPass(const RunningPass&) = delete;
    RunningPass& operator=(const RunningPass&) = delete;

private:
    FR& m_frame;
};

void FR::OnClose(wxCloseEvent& event) {
    if (!m_passRunning) {
        event.Skip();  // the toolkit destroys the window, which saves the list
        return;
    }
    // Even a close that may not be vetoed waits: destroying the window now would
    // pull it from under the pass that runs on this very call stack.
    m_closeRequested = true;
    if (event.CanVeto()) event.Veto();
}

void FR::Search() {
    // The countdown goes on inside a dialog of a running pass; a pass that falls due
    // there must not start a second one within the first, which restarted the hour. And
    // a window that is closing starts none: a click that waited for the pass that held
    // the close would otherwise start one on a window about to go.
    if (m_passRunning || m_closeRequested) return;
    if (m_itemsWindowsOpen > 0) {
        m_passDue = true;
        return;
    }
    RunningPass running(*this);

    m_timer.Stop();
    m_timer.Start(1000, wxTIMER_CONTINUOUS);
    m_minutesLeft = 59;
    m_secondsLeft = 60;
    SetStatusText(Text(2), 0);

    // While a pass runs the list cannot change: its dialogs and boxes are modal, and
    // input waits while the pages come in.
    std::vector<std::string> sites;
    sites.reserve(m_listBoxSites->GetCount());
    for (unsigned int i = 0; i < m_listBoxSites->GetCount(); ++i) {
        sites.push_back(DisplayToBytes(m_listBoxSites->GetString(i)));
    }
    PassObserver observer(*this);
    const std::vector<FailedSite> failed =
        RunSearchPass(sites, DownloadPages(ProcessPaintAndTimers), observer);

    wxString errors;
    for (const FailedSite& site : failed) errors += DescribeFailure(site);
    if (!errors.empty()) {
        FailureDialog box(this, Text(0), errors);
        box.ShowModal();
    }
}
