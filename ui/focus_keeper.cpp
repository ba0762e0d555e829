#include "ui/focus_keeper.h"

#include <wx/toplevel.h>

#include <algorithm>

void FocusKeeper::Leave(const void* taker) {
    std::erase_if(m_left, [taker](const auto& entry) { return entry.first == taker; });
    m_left.emplace_back(taker, wxWindow::FindFocus());
}

void FocusKeeper::Return(const void* taker) {
    const auto entry = std::find_if(m_left.rbegin(), m_left.rend(),
                                    [taker](const auto& left) { return left.first == taker; });
    if (entry == m_left.rend()) return;
    wxWindow* control = entry->second.get();
    m_left.erase(std::next(entry).base());
    m_returned = nullptr;
    if (control == nullptr || !control->IsShownOnScreen() || !control->IsEnabled()) return;
    control->SetFocus();
    m_returned = control;
}

bool FocusKeeper::ReturnOnActivation(wxWindow* activated) {
    wxWindow* control = m_returned.get();
    m_returned = nullptr;
    if (control == nullptr || wxGetTopLevelParent(control) != activated) return false;
    control->SetFocus();
    return true;
}
