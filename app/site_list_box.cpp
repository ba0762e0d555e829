#include "app/site_list_box.h"

#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <optional>

#include "ui/display_text.h"
#include "ui/texts.h"
#include "watch/data_files.h"
#include "watch/shown_address.h"
#include "watch/typed_address.h"

SiteListBox::SiteListBox(wxWindow& window, wxListBox& box, const Texts& texts)
    : m_window(window), m_box(box), m_texts(texts), m_sites(kSiteListFile) {}

void SiteListBox::Load() {
    std::string error;
    if (!m_sites.Read(error)) {
        wxLogError("%s", BytesToDisplay(error));
        return;
    }
    wxArrayString entries;
    entries.reserve(m_sites.size());
    for (const std::string& line : m_sites.Lines()) entries.push_back(BytesToDisplay(line));
    if (entries.empty()) return;
    m_box.Append(entries);
    m_box.SetSelection(0);
}

const std::string* SiteListBox::Selected() const {
    const int selected = m_box.GetSelection();
    if (selected == wxNOT_FOUND || static_cast<size_t>(selected) >= m_sites.size()) return nullptr;
    return &m_sites.Lines()[selected];
}

void SiteListBox::Add(const std::vector<std::string>& addresses) {
    wxArrayString entries;
    for (const std::string& address : addresses) entries.push_back(BytesToDisplay(address));
    m_box.Append(entries);
    m_sites.Add(addresses);
    Changed();
}

SiteListBox::Addition SiteListBox::AddFrom(wxTextCtrl& field) {
    const wxString text = field.GetValue();
    if (text.empty()) return {};
    // A pasted list holds one address a line: each becomes an entry of its own, since
    // websites.txt could not keep a line break inside an entry. A blank that came along
    // with the address is no part of it, and no request could be made with it.
    const std::vector<std::string> typed = AddressesOfTypedText(DisplayToBytes(text));
    field.Clear();
    // A second entry of one address would only be fetched and reported twice.
    Addition addition;
    std::vector<std::string> fresh;
    std::optional<size_t> listed;
    for (const std::string& address : typed) {
        const auto& lines = m_sites.Lines();
        if (const auto at = std::find(lines.begin(), lines.end(), address); at != lines.end()) {
            if (!listed) listed = static_cast<size_t>(at - lines.begin());
        } else if (std::find(fresh.begin(), fresh.end(), address) == fresh.end()) {
            fresh.push_back(address);
        }
    }
    if (!fresh.empty()) {
        Add(fresh);
        addition.added = true;
    }
    if (listed) {
        m_box.SetSelection(static_cast<int>(*listed));
        addition.alreadyListed = true;
    }
    return addition;
}

bool SiteListBox::DeleteSelected() {
    const int selected = m_box.GetSelection();
    // "No" is the default: deleting is the answer that loses something. The buttons'
    // texts come from the message table: the toolkit's stock labels are German only
    // where its translations happen to be installed.
    wxMessageDialog question(&m_window, m_texts.Text(Msg::deleteQuestion),
                             m_texts.Text(Msg::programName),
                             wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    // Alt and the first letter answers, as on every button of the program.
    question.SetYesNoLabels(wxS("&") + m_texts.Text(Msg::yes), wxS("&") + m_texts.Text(Msg::no));
    if (const std::string* address = Selected()) {
        question.SetExtendedMessage(BytesToDisplay(ShownAddress(*address)));
    }
    if (question.ShowModal() != wxID_YES) return false;
    if (selected == wxNOT_FOUND) return false;
    m_box.Delete(selected);
    m_sites.Delete(selected);
    // The entry that moved up into the deleted one's place is selected, so that the
    // next Delete goes on down the list.
    const int count = static_cast<int>(m_box.GetCount());
    if (count > 0) m_box.SetSelection(std::min(selected, count - 1));
    Changed();
    return true;
}

void SiteListBox::Save() {
    std::string error;
    if (m_sites.Save(error) == SiteList::Saved::failed) wxLogError("%s", BytesToDisplay(error));
}

void SiteListBox::Changed() {
    std::string error;
    switch (m_sites.Save(error)) {
        case SiteList::Saved::written:
            return;
        case SiteList::Saved::failed:
            wxLogError("%s", BytesToDisplay(error));
            return;
        case SiteList::Saved::keptUnreadable:
            break;
    }
    // The list on screen is not what the file holds, and the file is never replaced
    // by it; the user must know that the change will not last.
    if (m_toldUnsaved) return;
    m_toldUnsaved = true;
    wxMessageBox(m_texts.Text(Msg::listUnsaved), m_texts.Text(Msg::programName),
                 wxOK | wxICON_WARNING, &m_window);
}
