// The main window's side of the history: recording what a pass found, the state of the
// selected site in the status bar, and the history window.
#include <wx/log.h>

#include "app/history_window.h"
#include "app/main_frame.h"
#include "res/varn_icon.h"
#include "ui/display_text.h"
#include "watch/history_log.h"

void FR::RecordPass(const std::vector<HistoryEntry>& changes,
                    const std::vector<std::pair<std::string, SiteState>>& states) {
    std::string error;
    if (!AppendHistory(kHistoryFile, changes, error) && !m_toldHistoryUnwritable) {
        // Once: a folder that cannot be written stays so, and a box every hour would
        // bury the change dialogs that matter. It waits its turn like every alert.
        m_toldHistoryUnwritable = true;
        m_watch.Queue({HistoryAlert{error}});
        CallAfter(&FR::ShowWaitingAlerts);
    }
    for (const auto& [address, state] : states) m_siteStates.Record(address, state);
    // What was found is shown even when it could not be written.
    if (m_historyWindow != nullptr) m_historyWindow->Append(changes);
    ShowSiteStates();
}

void FR::ShowHistory() {
    if (m_historyWindow != nullptr) {
        if (m_historyWindow->IsIconized()) m_historyWindow->Iconize(false);
        m_historyWindow->Raise();
        return;
    }
    HistoryContent content = ReadHistory(kHistoryFile);
    if (!content.error.empty()) wxLogError("%s", BytesToDisplay(content.error));
    m_historyWindow = new HistoryWindow(this, std::move(content.entries));
    m_historyWindow->ShowStates(m_siteStates.Rows(ListedSites()));
    m_historyWindow->Show();
    m_historyWindow->SetIcon(VarnIcon());
}

void FR::HistoryWindowClosed(HistoryWindow* window) {
    if (m_historyWindow == window) m_historyWindow = nullptr;
}

void FR::OnShowHistory(wxCommandEvent&) { ShowHistory(); }

std::vector<std::string> FR::ListedSites() const {
    std::vector<std::string> sites;
    sites.reserve(m_listBoxSites->GetCount());
    for (unsigned int i = 0; i < m_listBoxSites->GetCount(); ++i) {
        sites.push_back(DisplayToBytes(m_listBoxSites->GetString(i)));
    }
    return sites;
}

void FR::ShowSiteStates() {
    const int selected = m_listBoxSites->GetSelection();
    const SiteState* state =
        selected == wxNOT_FOUND
            ? nullptr
            : m_siteStates.Find(DisplayToBytes(m_listBoxSites->GetString(selected)));
    SetStatusText(state == nullptr ? wxString() : DescribeState(*state), 1);
    if (m_historyWindow != nullptr) m_historyWindow->ShowStates(m_siteStates.Rows(ListedSites()));
}

wxString FR::DescribeOutcome(const SiteState& state) const {
    const wxString count = wxString::Format("%zu", state.count);
    switch (state.outcome) {
        case SiteOutcome::unchanged:
            return Text(Msg::unchanged);
        case SiteOutcome::changed:
            return Message(Msg::changedItems, count);
        case SiteOutcome::newSite:
            return Message(Msg::newSite, count);
        case SiteOutcome::failed:
            break;
    }
    return Text(Msg::downloadFailed) + wxS(" ") + DescribeReason(state.failure);
}

wxString FR::DescribeState(const SiteState& state) const {
    return Text(Msg::checked) + wxS(" ") + wxString::FromUTF8(LocalTimeText(state.checked)) +
           wxS(": ") + DescribeOutcome(state);
}
