#include "ui/history_window.h"

#include "ui/display_text.h"
#include "ui/texts.h"
#include "watch/shown_address.h"
#include "watch/site_list.h"

// The changes, newest first. Virtual: a row's texts are made only when it is shown, so
// ten thousand lines open at once.
class HistoryWindow::HistoryModel : public wxDataViewVirtualListModel {
public:
    HistoryModel(const Texts& texts, std::vector<HistoryEntry> entries)
        : wxDataViewVirtualListModel(static_cast<unsigned>(entries.size())),
          m_texts(texts),
          m_entries(std::move(entries)) {}

    const HistoryEntry& EntryAt(unsigned row) const {
        return m_entries[m_entries.size() - 1 - row];
    }

    void Add(const std::vector<HistoryEntry>& entries) {
        m_entries.insert(m_entries.end(), entries.begin(), entries.end());
        // The window keeps no more than the file may hold.
        if (m_entries.size() > kHistoryMaxLines) {
            m_entries.erase(m_entries.begin(), m_entries.end() - kHistoryKeptLines);
            Reset(static_cast<unsigned>(m_entries.size()));
            return;
        }
        for (size_t i = 0; i < entries.size(); ++i) RowPrepended();
    }

    void GetValueByRow(wxVariant& value, unsigned row, unsigned column) const override {
        if (row >= m_entries.size()) {
            value = wxString();
            return;
        }
        const HistoryEntry& entry = EntryAt(row);
        switch (column) {
            case 0:
                value = wxString::FromUTF8(entry.time);
                break;
            case 1:
                // Lines written before passwords were kept out of the file show none.
                value = BytesToDisplay(ShownAddress(entry.address));
                break;
            case 2:
                // As the change dialog says it: a position that held nothing says so.
                value =
                    entry.before.empty() ? m_texts.Text(Msg::noItem) : ItemToDisplay(entry.before);
                break;
            default:
                value = ItemToDisplay(entry.now);
        }
    }

    bool SetValueByRow(const wxVariant&, unsigned, unsigned) override { return false; }

private:
    const Texts& m_texts;
    std::vector<HistoryEntry> m_entries;  // oldest first
};

// One row per listed site that a pass of this run checked.
class HistoryWindow::StatesModel : public wxDataViewVirtualListModel {
public:
    struct Row {
        std::string address;
        wxString texts[3];
    };

    StatesModel() : wxDataViewVirtualListModel(0) {}

    void SetRows(std::vector<Row> rows) {
        m_rows = std::move(rows);
        Reset(static_cast<unsigned>(m_rows.size()));
    }
    const std::string& AddressAt(unsigned row) const { return m_rows[row].address; }

    void GetValueByRow(wxVariant& value, unsigned row, unsigned column) const override {
        value = row < m_rows.size() && column < 3 ? m_rows[row].texts[column] : wxString();
    }

    bool SetValueByRow(const wxVariant&, unsigned, unsigned) override { return false; }

private:
    std::vector<Row> m_rows;
};

HistoryWindow::HistoryWindow(wxWindow* parent, const Texts& texts, const SiteList& sites,
                             std::vector<HistoryEntry> entries, HistoryWindowOwner& owner)
    : HistoryWindowLayout(parent, wxID_ANY, wxS("Varnwatch - Verlauf"), wxDefaultPosition,
                          wxSize(900, 600), wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL),
      m_texts(texts),
      m_sites(sites),
      m_owner(owner),
      m_history(new HistoryModel(texts, std::move(entries))),
      m_states(new StatesModel) {
    m_staticTextSites->SetLabel(wxS("Websites"));
    m_staticTextHistory->SetLabel(m_texts.Text(Msg::historyItem));
    const Msg siteTitles[] = {Msg::siteColumn, Msg::checked, Msg::outcomeColumn};
    for (unsigned i = 0; i < 3; ++i) {
        m_dataViewSites->GetColumn(i)->SetTitle(m_texts.Text(siteTitles[i]));
    }
    const Msg historyTitles[] = {Msg::timeColumn, Msg::siteColumn, Msg::beforeColumn,
                                 Msg::nowColumn};
    for (unsigned i = 0; i < 4; ++i) {
        m_dataViewHistory->GetColumn(i)->SetTitle(m_texts.Text(historyTitles[i]));
    }
    m_dataViewSites->AssociateModel(m_states.get());
    m_dataViewHistory->AssociateModel(m_history.get());
    Bind(wxEVT_CLOSE_WINDOW, &HistoryWindow::OnClose, this);
}

HistoryWindow::~HistoryWindow() { m_owner.HistoryWindowClosed(this); }

void HistoryWindow::Append(const std::vector<HistoryEntry>& entries) {
    if (!entries.empty()) m_history->Add(entries);
}

void HistoryWindow::ShowStates(const std::vector<SiteStates::Row>& rows) {
    std::vector<StatesModel::Row> shown;
    shown.reserve(rows.size());
    for (const SiteStates::Row& row : rows) {
        shown.push_back({row.address,
                         {BytesToDisplay(ShownAddress(row.address)),
                          wxString::FromUTF8(LocalTimeText(row.state.checked)),
                          m_texts.DescribeOutcome(row.state)}});
    }
    m_states->SetRows(std::move(shown));
}

void HistoryWindow::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
        Close();
        return;
    }
    event.Skip();
}

void HistoryWindow::OnSiteActivated(wxDataViewEvent& event) {
    if (!event.GetItem().IsOk()) return;
    m_owner.OpenSite(m_states->AddressAt(m_states->GetRow(event.GetItem())));
}

void HistoryWindow::OnHistoryActivated(wxDataViewEvent& event) {
    if (!event.GetItem().IsOk()) return;
    const HistoryEntry& entry = m_history->EntryAt(m_history->GetRow(event.GetItem()));
    // The history keeps no password; the list may have it.
    m_owner.OpenSite(AddressToOpen(entry.address, m_sites.Lines()));
}

void HistoryWindow::OnClose(wxCloseEvent& event) {
    // From now on a new request opens a new window rather than this one, which is going.
    m_owner.HistoryWindowClosed(this);
    event.Skip();
}
