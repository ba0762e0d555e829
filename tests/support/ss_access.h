// Window tests reach the items window's controls through this friend, each by what it
// is, where a search by name would find whichever control of that kind comes first.
#pragma once

#include "watch/items_window.h"

struct SSAccess {
    // The items window on screen, or null.
    static SS* Shown() {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* items = dynamic_cast<SS*>(window)) return items;
        }
        return nullptr;
    }

    static wxStaticText* Heading(SS& s) { return s.m_staticTextWebsite; }
    static wxCheckListBox* List(SS& s) { return s.m_checkListItems; }
    static wxStaticText* Hint(SS& s) { return s.m_staticTextHint; }
    static wxButton* Button(SS& s) { return s.m_button; }
};
