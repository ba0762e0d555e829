#include "app/alert_teller.h"

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "app/desktop.h"
#include "ui/change_dialog.h"
#include "ui/display_text.h"
#include "ui/failure_dialog.h"
#include "ui/placement.h"
#include "ui/texts.h"
#include "watch/shown_address.h"
#include "watch/watch_schedule.h"

namespace {

// How much of the changed item a desktop notification shows.
constexpr size_t kNotifiedItemCharacters = 120;

}  // namespace

// How each alert is told on this desktop: the beep, the browser, the change dialog and
// the program's boxes.
class AlertTeller::Dialogs : public AlertPresenter {
public:
    explicit Dialogs(AlertTeller& teller)
        : m_teller(teller), m_window(teller.m_window), m_texts(teller.m_texts) {}

    void Beep() override { TheDesktop().beep(); }
    void OpenBrowser(const std::string& address) override {
        TheDesktop().openBrowser(BytesToDisplay(address));
    }
    bool AskKeepWatching(const std::string& address, const ChangeList& changes) override {
        CF dialog(&m_window, m_texts, m_texts.DescribeChanges(address, changes));
        return dialog.ShowModal() == 1;
    }
    void ReportFrameset(const std::string& address) override {
        wxMessageBox(m_texts.Message(Msg::framesFound, BytesToDisplay(ShownAddress(address))),
                     m_texts.Text(Msg::programName), wxOK | wxICON_INFORMATION, &m_window);
    }
    void ReportFailures(const std::vector<FailedSite>& failed) override {
        FailureDialog box(&m_window, m_texts.Text(Msg::programName),
                          m_texts.DescribeFailures(failed));
        m_teller.m_failureDialog = &box;
        box.ShowModal();
        m_teller.m_failureDialog = nullptr;
    }
    void ReportFileError(const std::string& message) override {
        wxLogError("%s", BytesToDisplay(message));
    }
    void LandAnswer(const ChangeAlert& change, bool keepWatching) override {
        if (m_teller.m_schedule.PassRunning()) {
            m_teller.m_heldAnswers.emplace_back(change, keepWatching);
            return;
        }
        AlertPresenter::LandAnswer(change, keepWatching);
    }
    void ReportHistoryUnwritable(const std::string& error) override {
        wxMessageBox(m_texts.Message(Msg::historyUnwritable, m_texts.DescribeFileError(error)),
                     m_texts.Text(Msg::programName), wxOK | wxICON_WARNING, &m_window);
    }

private:
    AlertTeller& m_teller;
    wxFrame& m_window;
    const Texts& m_texts;
};

AlertTeller::AlertTeller(wxFrame& window, WatchSchedule& schedule, const Texts& texts)
    : m_window(window), m_schedule(schedule), m_texts(texts) {}

void AlertTeller::Announce(const std::vector<Alert>& alerts) {
    bool changed = false;
    for (const Alert& alert : alerts) {
        const auto* change = std::get_if<ChangeAlert>(&alert);
        if (!change) continue;
        changed = true;
        wxString item = ItemToDisplay(change->changes.listed.front().now);
        if (item.length() > kNotifiedItemCharacters) {
            item = item.Left(kNotifiedItemCharacters - 1) + wxS("…");
        }
        TheDesktop().notify(m_texts.Text(Msg::changeNotice),
                            BytesToDisplay(ShownAddress(change->address)) + wxS("\n") + item);
    }
    // The beep alone is easily missed by someone working in another window. A window
    // not shown yet (the first pass) is about to appear anyway, and has nothing to mark;
    // the toolkit's hint also needs an event loop to yield to (it has none before the
    // main loop runs, and dereferences it anyway).
    // It stays until the user comes back to the window, not for a few seconds only: the
    // user may be away for longer.
    if (changed && m_window.IsShown() && !m_window.IsActive() && wxEventLoopBase::GetActive()) {
        TheDesktop().askForAttention(m_window, wxUSER_ATTENTION_ERROR);
    }
}

void AlertTeller::Queue(std::vector<Alert> alerts, const std::vector<std::string>& checked) {
    if (std::optional<FailureAlert> onScreen = m_schedule.Queue(std::move(alerts), checked)) {
        if (m_failureDialog)
            m_failureDialog->SetFailures(m_texts.DescribeFailures(onScreen->failed));
    }
}

void AlertTeller::TellSoon(Alert alert) {
    m_schedule.Queue({std::move(alert)});
    m_window.CallAfter([this] { ShowWaiting(); });
}

void AlertTeller::ShowWaiting() {
    // The first pass's alerts come right after the window is first shown, and may come
    // before the window manager has placed it: centred over a window the toolkit still
    // takes to be at the screen's corner, a dialog would open there.
    if (m_window.IsShown() && !IsPlacedOnScreen(&m_window)) {
        if (!m_waitingForPlacement) {
            m_waitingForPlacement = true;
            WhenPlacedOnScreen(&m_window, [this] {
                m_waitingForPlacement = false;
                m_window.CallAfter([this] { ShowWaiting(); });
            });
        }
        return;
    }
    Dialogs dialogs(*this);
    while (std::optional<Alert> alert = m_schedule.TakeAlert()) {
        PresentAlert(*alert, dialogs);
        m_schedule.AlertAnswered();
        // A close that came while the dialog was open ends the program now; the alerts
        // still waiting keep the flags already written.
        if (m_schedule.Closing()) {
            m_window.CallAfter([this] { m_window.Close(); });
            return;
        }
    }
}

void AlertTeller::LandHeldAnswers() {
    std::vector<std::pair<ChangeAlert, bool>> answers = std::move(m_heldAnswers);
    m_heldAnswers.clear();
    Dialogs dialogs(*this);
    for (const auto& [change, keepWatching] : answers) {
        dialogs.AlertPresenter::LandAnswer(change, keepWatching);
    }
}

void AlertTeller::DialogOpened() { m_schedule.DialogOpened(); }

void AlertTeller::DialogClosed() {
    m_schedule.DialogClosed();
    m_window.CallAfter([this] {
        if (m_schedule.Closing()) {
            m_window.Close();  // a close that waited for the dialog
        } else {
            ShowWaiting();
        }
    });
}
