#include "ui/items_window.h"

#include <wx/log.h>

#include "ui/display_text.h"
#include "ui/placement.h"
#include "ui/texts.h"
#include "ui/uniform_rows.h"
#include "watch/item_file.h"
#include "watch/line_file.h"
#include "watch/shown_address.h"

SS::SS(wxWindow* mainWindow, const Texts& texts, const wxString& address,
       ItemsWindowListener& listener)
    : MyFrame1(mainWindow, wxID_ANY, wxS("Varnwatch - Items"), wxDefaultPosition, wxSize(663, 492),
               wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL),
      m_listener(listener) {
    m_frame = mainWindow;
    const std::string site = DisplayToBytes(address);
    m_siteFile = ItemFileName(site);
    m_staticTextHint->SetLabel(texts.Text(Msg::itemsHint));
    const wxString shown = BytesToDisplay(ShownAddress(site));
    // As text, not as a label: an "&" in the address is no mnemonic marker.
    m_staticTextWebsite->SetLabelText(wxS("\n") + shown);
    // The heading may be shortened to the window's width; the whole address stays readable.
    m_staticTextWebsite->SetToolTip(shown);
    m_frame->Enable(false);
    m_listener.ItemsWindowOpened(m_siteFile);
    CentreOverParent(this);
    // Escape closes the window as its close box does, ticks written.
    Bind(wxEVT_CHAR_HOOK, &SS::OnCharHook, this);

    // No pass runs while this window opens: the renaming is this thread's alone.
    std::string renameError;
    if (!TakeOverOldItemFile(site, renameError)) wxLogError("%s", BytesToDisplay(renameError));
    FileBytes content = ReadFileBytes(m_siteFile);
    if (content.status == LineFileStatus::unreadable)
        wxLogError("%s", BytesToDisplay(content.error));
    if (content.status != LineFileStatus::ok) return;
    m_fileRead = true;
    m_file = ItemFile(std::move(content.bytes));
    m_lines = m_file.LinesForItemsWindow();

    FillList();
}

void SS::FillList() {
    wxArrayString items;
    items.reserve(m_lines.size());
    for (const ItemLine& line : m_lines) {
        // Shown as the user reads it; the file keeps its bytes (m_file).
        items.push_back(ItemToDisplay(line.text));
    }
    // One measured row stands for all: a page of tens of thousands of items shows at once.
    UseUniformRows(m_checkListItems);
    // The list's best size would be measured from every one of its texts; it takes the
    // window's room anyway, so a minimum stands in for it.
    m_checkListItems->SetMinSize(FromDIP(wxSize(200, 100)));
    m_checkListItems->Freeze();
    m_checkListItems->Append(items);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].watched()) m_checkListItems->Check(i);
    }
    m_checkListItems->Thaw();
}

SS::~SS() {
    m_frame->Enable(true);
    if (m_fileRead) {
        ItemFile ticked;
        ticked.Reserve(m_file.Bytes().size());
        for (size_t i = 0; i < m_lines.size(); ++i) {
            ticked.Append(m_checkListItems->IsChecked(i) ? '1' : '0', m_lines[i].text);
        }
        std::string error;
        if (!ticked.Write(m_siteFile, error)) {
            wxLogError("%s", BytesToDisplay(error));
        }
    }
    ClearRowsAtOnce(m_checkListItems);
    m_listener.ItemsWindowClosed(m_siteFile);
}

void SS::OnButtonClick(wxCommandEvent& event) {
    Close();
    event.Skip();
}

void SS::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
        Close();
        return;
    }
    event.Skip();
}
