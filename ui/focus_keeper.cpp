/*
 * Remembers, per taker, a weak reference to the control that had the keyboard, and Return
 * refocuses it if it still exists, is shown and is enabled. That control then waits in m_returned
 * for one activation of its top-level window. Deactivated drops it unless the deactivation is the
 * one the dialog's opening caused.
 */
#include "ui/focus_keeper.h"

#include <wx/toplevel.h>

#include <algorithm>

void FocusKeeper::Leave(const void* taker) {
    // One entry per taker: leaving again replaces the older one.
    std::erase_if(m_left, [taker](const auto& entry) { return entry.first == taker; });
    wxWindow* control = wxWindow::FindFocus();
    m_left.emplace_back(taker, control);
    auto* window =
        control ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(control)) : nullptr;
    if (window != nullptr && window->IsActive()) m_leftActive = window;
}

void FocusKeeper::Return(const void* taker) {
    const auto entry = std::find_if(m_left.rbegin(), m_left.rend(),
                                    [taker](const auto& left) { return left.first == taker; });
    if (entry == m_left.rend()) return;
    wxWindow* control = entry->second.get();
    // Erases the element that entry points at; base() alone would point one past it.
    m_left.erase(std::next(entry).base());
    m_returned = nullptr;
    if (control == nullptr || !control->IsShownOnScreen() || !control->IsEnabled()) return;
    control->SetFocus();
    m_returned = control;
}

bool FocusKeeper::ReturnOnActivation(wxWindow* activated) {
    wxWindow* control = m_returned.get();
    m_returned = nullptr;
    // A deactivation not told by now is never told.
    m_leftActive = nullptr;
    if (control == nullptr || wxGetTopLevelParent(control) != activated) return false;
    control->SetFocus();
    return true;
}

void FocusKeeper::Deactivated(wxWindow* deactivated) {
    if (deactivated != nullptr && m_leftActive.get() == deactivated) {
        m_leftActive = nullptr;
        return;
    }
    m_returned = nullptr;
}
