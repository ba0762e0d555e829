#include "app/history_recorder.h"

#include <wx/frame.h>
#include <wx/log.h>

#include "app/alert_teller.h"
#include "app/desktop.h"
#include "app/site_list_box.h"
#include "res/varn_icon.h"
#include "ui/cut_text_tooltips.h"
#include "ui/display_text.h"
#include "ui/texts.h"
#include "watch/data_files.h"

HistoryRecorder::HistoryRecorder(wxFrame& window, const SiteListBox& sites, const Texts& texts,
                                 AlertTeller& alerts)
    : m_window(window), m_sites(sites), m_texts(texts), m_alerts(alerts) {
    // A site's state can be longer than the field beside the countdown.
    ShowCutFieldAsTooltip(m_window.GetStatusBar(), 1);
}

void HistoryRecorder::RecordPass(const std::vector<HistoryEntry>& changes,
                                 const std::vector<std::pair<std::string, SiteState>>& states,
                                 const std::string& appendError) {
    if (!appendError.empty() && !m_toldUnwritable) {
        // Once: a folder that cannot be written stays so, and a box every hour would
        // bury the change dialogs that matter. It waits its turn like every alert.
        m_toldUnwritable = true;
        m_alerts.TellSoon(HistoryAlert{appendError});
    }
    for (const auto& [address, state] : states) m_siteStates.Record(address, state);
    // What was found is shown even when it could not be written.
    if (m_historyWindow != nullptr) m_historyWindow->Append(changes);
    ShowSiteStates();
}

void HistoryRecorder::ShowWindow() {
    if (m_historyWindow != nullptr) {
        if (m_historyWindow->IsIconized()) m_historyWindow->Iconize(false);
        m_historyWindow->Raise();
        return;
    }
    HistoryContent content = ReadHistory(kHistoryFile);
    if (!content.error.empty()) wxLogError("%s", BytesToDisplay(content.error));
    m_historyWindow =
        new HistoryWindow(&m_window, m_texts, m_sites.Sites(), std::move(content.entries), *this);
    m_historyWindow->ShowStates(m_siteStates.Rows(m_sites.Sites().Lines()));
    m_historyWindow->Show();
    m_historyWindow->SetIcon(VarnIcon());
}

void HistoryRecorder::ShowSiteStates() {
    const std::string* selected = m_sites.Selected();
    const SiteState* state = selected == nullptr ? nullptr : m_siteStates.Find(*selected);
    m_window.SetStatusText(state == nullptr ? wxString() : m_texts.DescribeState(*state), 1);
    if (m_historyWindow != nullptr) {
        m_historyWindow->ShowStates(m_siteStates.Rows(m_sites.Sites().Lines()));
    }
}

void HistoryRecorder::OpenSite(const std::string& address) {
    TheDesktop().openBrowser(BytesToDisplay(address));
}

void HistoryRecorder::HistoryWindowClosed(HistoryWindow* window) {
    if (m_historyWindow == window) m_historyWindow = nullptr;
}
