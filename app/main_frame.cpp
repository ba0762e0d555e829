#include "app/main_frame.h"

#include <wx/log.h>

#include <string>
#include <vector>

#include "res/varn_icon.h"
#include "ui/display_text.h"
#include "watch/line_file.h"

namespace {
const char kSiteListFile[] = "websites.txt";
}

FR::FR()
    : MyFrame2(NULL, wxID_ANY, wxS("Varnwatch"), wxDefaultPosition, wxSize(776, 417),
               wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL) {
    SetIcon(VarnIcon());
    m_version = wxS("1.0.0");
    m_language = 0;
    SetLanguageTexts();

    const wxString none;
    SetTitle(Message(0, none, none, none, none) + wxS(" - ") + m_version);
    m_menubar->SetMenuLabel(0, Message(14, none, none, none, none));
    m_menuItemInfo->SetItemLabel(Message(15, none, none, none, none));
    m_textCtrlUrl->SetToolTip(Message(9, none, none, none, none));
    m_buttonAdd->SetLabel(Message(10, none, none, none, none));
    m_buttonDelete->SetLabel(Message(11, none, none, none, none));
    m_buttonItems->SetLabel(Message(12, none, none, none, none));
    m_buttonSearch->SetLabel(Message(13, none, none, none, none));

    LoadSiteList();
    if (!m_listBoxSites->IsEmpty()) m_listBoxSites->SetSelection(0);
}

FR::~FR() {
    if (!m_siteListUnreadable) SaveSiteList();
}

void FR::LoadSiteList() {
    const LineFileContent content = ReadLineFile(kSiteListFile);
    if (content.status == LineFileStatus::unreadable) {
        m_siteListUnreadable = true;
        wxLogError("%s", BytesToDisplay(content.error));
        return;
    }
    wxArrayString entries;
    entries.reserve(content.lines.size());
    for (const std::string& line : content.lines) entries.push_back(BytesToDisplay(line));
    if (!entries.empty()) m_listBoxSites->Append(entries);
}

void FR::SaveSiteList() {
    std::vector<std::string> lines;
    lines.reserve(m_listBoxSites->GetCount());
    for (unsigned int i = 0; i < m_listBoxSites->GetCount(); ++i) {
        lines.push_back(DisplayToBytes(m_listBoxSites->GetString(i)));
    }
    std::string error;
    if (!WriteLineFileAtomically(kSiteListFile, lines, error)) {
        wxLogError("%s", BytesToDisplay(error));
    }
}
