// The main window's commands: what the buttons, the list, the URL field and the menu do.
#include <wx/msgdlg.h>

#include <algorithm>

#include "app/desktop.h"
#include "app/main_frame.h"
#include "res/varn_icon.h"
#include "ui/display_text.h"
#include "watch/items_window.h"
#include "watch/shown_address.h"
#include "watch/typed_address.h"

void FR::OnActivate(wxActivateEvent& event) {
    // Only on activation: focusing a control of an inactive window asks for that window
    // to be activated again, which would take the keyboard from the window the user went
    // to, such as the items window in front of this disabled one.
    if (!event.GetActive()) {
        m_focusKeeper.Deactivated();
        return;
    }
    // Back from one of our own dialogs, the keyboard goes where it was before.
    if (!m_focusKeeper.ReturnOnActivation(this)) m_textCtrlUrl->SetFocus();
}

void FR::OnUrlKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_RETURN) {
        event.Skip();
        return;
    }
    wxCommandEvent add(wxEVT_NULL, 0);
    OnAddUrl(add);
}

void FR::OnAddUrl(wxCommandEvent&) {
    const wxString text = m_textCtrlUrl->GetValue();
    if (text.empty()) return;
    // A pasted list holds one address a line: each becomes an entry of its own, since
    // websites.txt could not keep a line break inside an entry. A blank that came along
    // with the address is no part of it, and no request could be made with it.
    wxArrayString addresses;
    for (const std::string& address : AddressesOfTypedText(DisplayToBytes(text))) {
        addresses.push_back(BytesToDisplay(address));
    }
    m_textCtrlUrl->Clear();
    if (addresses.empty()) return;
    m_listBoxSites->Append(addresses);
    SiteListChanged();
    Search();
}

void FR::OnDeleteUrl(wxCommandEvent&) {
    const int selected = m_listBoxSites->GetSelection();
    // "No" is the default: deleting is the answer that loses something. The buttons'
    // texts come from the message table: the toolkit's stock labels are German only
    // where its translations happen to be installed.
    wxMessageDialog question(this, Text(Msg::deleteQuestion), Text(Msg::programName),
                             wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    question.SetYesNoLabels(Text(Msg::yes), Text(Msg::no));
    if (selected != wxNOT_FOUND) {
        const std::string address = DisplayToBytes(m_listBoxSites->GetString(selected));
        question.SetExtendedMessage(BytesToDisplay(ShownAddress(address)));
    }
    if (question.ShowModal() != wxID_YES) return;
    if (selected == wxNOT_FOUND) return;
    m_listBoxSites->Delete(selected);
    // The entry that moved up into the deleted one's place is selected, so that the
    // next Delete goes on down the list.
    const int count = static_cast<int>(m_listBoxSites->GetCount());
    if (count > 0) m_listBoxSites->SetSelection(std::min(selected, count - 1));
    SiteListChanged();
    ShowSiteStates();
}

void FR::OnSetItems(wxCommandEvent&) {
    const wxString address = m_listBoxSites->GetStringSelection();
    if (address.empty()) return;
    SS* itemsWindow = new SS(this, address);
    itemsWindow->SetIcon(VarnIcon());
    itemsWindow->Show();
}

void FR::OnSiteSelected(wxCommandEvent&) {
    m_textCtrlUrl->SetValue(m_listBoxSites->GetStringSelection());
    ShowSiteStates();
}

void FR::OnSiteDoubleClicked(wxCommandEvent&) {
    TheDesktop().openBrowser(m_listBoxSites->GetStringSelection());
}

void FR::OnSitesKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if ((key != WXK_DELETE && key != WXK_NUMPAD_DELETE) || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    wxCommandEvent remove(wxEVT_NULL, 0);
    OnDeleteUrl(remove);
}

void FR::OnSearchNow(wxCommandEvent&) { Search(); }

void FR::OnWindowKey(wxKeyEvent& event) {
    // F5 searches now, as the button does, as it reloads in a browser.
    if (event.GetKeyCode() == WXK_F5 && !event.HasAnyModifiers()) {
        Search();
        return;
    }
    event.Skip();
}

void FR::ItemsWindowOpened(const std::string& fileName) { m_watch.ItemsWindowOpened(fileName); }

void FR::ItemsWindowClosed(const std::string& fileName) {
    m_watch.ItemsWindowClosed(fileName);
    // The window has written its file: its site is checked now, and the changes found
    // while it was open may be told.
    CallAfter([this] {
        RunDueWork();
        ShowWaitingAlerts();
    });
}
