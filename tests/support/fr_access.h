// Window tests reach the main window's controls and counters through this friend.
#pragma once

#include "app/main_frame.h"

// Each accessor hands a test the frame's live private member by pointer or reference, so tests
// drive controls and change state without public setters.
struct FRAccess {
    static wxTextCtrl* Url(FR& f) { return f.m_textCtrlUrl; }
    static wxListBox* Sites(FR& f) { return f.m_listBoxSites; }
    static wxButton* AddButton(FR& f) { return f.m_buttonAdd; }
    static wxButton* DeleteButton(FR& f) { return f.m_buttonDelete; }
    static wxButton* ItemsButton(FR& f) { return f.m_buttonItems; }
    static wxButton* SearchButton(FR& f) { return f.m_buttonSearch; }
    static wxMenuBar* MenuBar(FR& f) { return f.m_menubar; }
    static wxMenuItem* InfoItem(FR& f) { return f.m_menuItemInfo; }
    static wxMenuItem* HistoryItem(FR& f) { return f.m_menuItemHistory; }
    static wxStatusBar* StatusBar(FR& f) { return f.m_statusBar; }
    static wxTimer& Timer(FR& f) { return f.m_timer; }
    // A writable reference, so a test can switch the frame's language directly.
    static int& Language(FR& f) { return f.m_language; }
    // Also writable, so tests can replace message texts; the array type has to match the frame's
    // member exactly.
    static std::array<wxString, 99>& Messages(FR& f) { return f.m_messages; }
    static const wxString& Version(FR& f) { return f.m_version; }
};
