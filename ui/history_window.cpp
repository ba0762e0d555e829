#include "ui/history_window.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <wx/dataview.h>

#include "ui/cut_text_tooltips.h"
#include "ui/display_text.h"
#include "ui/placement.h"
#include "ui/screen_area.h"
#include "ui/shown_time.h"
#include "ui/texts.h"
#include "watch/shown_address.h"
#include "watch/site_list.h"

// The changes, the newest pass first and the changes of one pass in the order the pass
// found them: list order, and page order within a site. Virtual: a row's texts are made
// only when it is shown, so ten thousand lines open at once.
class HistoryWindow::HistoryModel : public wxDataViewVirtualListModel {
public:
    enum Column : unsigned { time, site, position, before, now, columns };

    HistoryModel(const Texts& texts, std::vector<HistoryEntry> entries)
        : wxDataViewVirtualListModel(static_cast<unsigned>(entries.size())),
          m_texts(texts),
          m_entries(std::move(entries)) {
        // A pass writes all its lines with one time: lines of one time are one pass.
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (i == 0 || m_entries[i].time != m_entries[i - 1].time) m_passStarts.push_back(i);
        }
        Order();
    }

    const HistoryEntry& EntryAt(unsigned row) const { return m_entries[m_order[row]]; }

    // The changes of one pass, shown as one, on top.
    void Add(const std::vector<HistoryEntry>& entries) {
        // Most passes find nothing: they leave no pass behind, and the rows as they are.
        if (entries.empty()) return;
        m_passStarts.push_back(m_entries.size());
        m_entries.insert(m_entries.end(), entries.begin(), entries.end());
        // The window keeps no more than the file may hold.
        if (m_entries.size() > kHistoryMaxLines) {
            const size_t cut = m_entries.size() - kHistoryKeptLines;
            m_entries.erase(m_entries.begin(),
                            m_entries.begin() + static_cast<std::ptrdiff_t>(cut));
            std::vector<size_t> starts{0};
            for (size_t start : m_passStarts) {
                if (start > cut) starts.push_back(start - cut);
            }
            m_passStarts = std::move(starts);
            m_marked.clear();
            Order();
            Reset(static_cast<unsigned>(m_entries.size()));
            return;
        }
        Order();
        for (size_t i = 0; i < entries.size(); ++i) RowPrepended();
    }

    // A cell as plain text, for its tooltip.
    wxString PlainText(unsigned row, unsigned column) const {
        if (row >= m_entries.size()) return wxString();
        const HistoryEntry& entry = EntryAt(row);
        switch (column) {
            case time:
                return ShownTime(entry.time);
            case site:
                // Lines written before passwords were kept out of the file show none.
                return BytesToDisplay(ShownAddress(entry.address));
            case position:
                return wxString::Format("%zu", entry.position);
            case before:
                return MarkedAt(row).first.Plain();
            default:
                return MarkedAt(row).second.Plain();
        }
    }

    void GetValueByRow(wxVariant& value, unsigned row, unsigned column) const override {
        if (row >= m_entries.size() || column < before) {
            value = PlainText(row, column);
            return;
        }
        // Before and now with the words that differ marked, as the change dialog shows
        // them.
        const auto& [marked_before, marked_now] = MarkedAt(row);
        value = column == before ? marked_before.Markup() : marked_now.Markup();
    }

    bool SetValueByRow(const wxVariant&, unsigned, unsigned) override { return false; }

private:
    // Before and now with the words that differ marked, worked out once for each change:
    // the toolkit asks for a row's cells at every repaint, and for its tooltips.
    const std::pair<MarkedText, MarkedText>& MarkedAt(unsigned row) const {
        const unsigned index = m_order[row];
        if (m_marked.size() != m_entries.size()) m_marked.resize(m_entries.size());
        std::optional<std::pair<MarkedText, MarkedText>>& marked = m_marked[index];
        if (!marked) marked = m_texts.DescribeChange(m_entries[index].before, m_entries[index].now);
        return *marked;
    }

    // Rows for the passes from the newest back, each pass in its own order.
    void Order() {
        m_order.clear();
        m_order.reserve(m_entries.size());
        size_t end = m_entries.size();
        for (auto start = m_passStarts.rbegin(); start != m_passStarts.rend(); ++start) {
            for (size_t i = *start; i < end; ++i) m_order.push_back(static_cast<unsigned>(i));
            end = *start;
        }
    }

    const Texts& m_texts;
    std::vector<HistoryEntry> m_entries;  // oldest first
    std::vector<size_t> m_passStarts;     // where each pass's entries begin
    std::vector<unsigned> m_order;        // the entry shown in each row
    // Each entry's marked before and now, once a row has shown it.
    mutable std::vector<std::optional<std::pair<MarkedText, MarkedText>>> m_marked;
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

    wxString TextAt(unsigned row, unsigned column) const {
        return row < m_rows.size() && column < 3 ? m_rows[row].texts[column] : wxString();
    }

    void GetValueByRow(wxVariant& value, unsigned row, unsigned column) const override {
        value = TextAt(row, column);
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
    const Msg historyTitles[] = {Msg::timeColumn, Msg::siteColumn, Msg::positionColumn,
                                 Msg::beforeColumn, Msg::nowColumn};
    for (unsigned i = 0; i < HistoryModel::columns; ++i) {
        m_dataViewHistory->GetColumn(i)->SetTitle(m_texts.Text(historyTitles[i]));
    }
    m_dataViewSites->AssociateModel(m_states.get());
    m_dataViewHistory->AssociateModel(m_history.get());
    ShowCutCells();
    FitAndCentre();
    Bind(wxEVT_CLOSE_WINDOW, &HistoryWindow::OnClose, this);
}

void HistoryWindow::ShowCutCells() {
    // Every cut text ends in "…", and shows whole as its tooltip.
    for (wxDataViewCtrl* list : {m_dataViewSites, m_dataViewHistory}) {
        for (unsigned i = 0; i < list->GetColumnCount(); ++i) {
            list->GetColumn(i)->GetRenderer()->EnableEllipsize(wxELLIPSIZE_END);
        }
    }
    for (unsigned column : {HistoryModel::before, HistoryModel::now}) {
        auto* renderer = dynamic_cast<wxDataViewTextRenderer*>(
            m_dataViewHistory->GetColumn(column)->GetRenderer());
        if (renderer != nullptr) renderer->EnableMarkup();
    }
    ShowCutCellsAsTooltips(m_dataViewHistory, [this](unsigned row, unsigned column) {
        return m_history->PlainText(row, column);
    });
    ShowCutCellsAsTooltips(m_dataViewSites, [this](unsigned row, unsigned column) {
        return m_states->TextAt(row, column);
    });
}

void HistoryWindow::FitAndCentre() {
    // No larger than the screen it opens on, and over the main window: where the toolkit
    // chose, it opened at the screen's corner, taller than a small screen.
    const wxRect screen = ScreenAreaOf(this);
    SetSize(std::min(GetSize().x, screen.width), std::min(GetSize().y, screen.height));
    CentreOverParent(this);
    // A main window near the screen's edge would push it partly off the screen.
    const wxRect rect = GetRect();
    Move(std::clamp(rect.x, screen.x, screen.GetRight() + 1 - rect.width),
         std::clamp(rect.y, screen.y, screen.GetBottom() + 1 - rect.height));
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
                         {BytesToDisplay(ShownAddress(row.address)), ShownTime(row.state.checked),
                          m_texts.DescribeOutcome(row.state)}});
    }
    m_states->SetRows(std::move(shown));
}

void HistoryWindow::OnCharHook(wxKeyEvent& event) {
    const bool escape = event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers();
    // Ctrl+W closes a window that is not the program's main one, as elsewhere on the
    // desktop.
    const bool controlW = event.GetKeyCode() == 'W' && event.GetModifiers() == wxMOD_CONTROL;
    if (escape || controlW) {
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
