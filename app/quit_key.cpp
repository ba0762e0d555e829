#include "app/quit_key.h"

#include <wx/event.h>
#include <wx/toplevel.h>

QuitKey::QuitKey(wxTopLevelWindow& mainWindow) : m_mainWindow(mainWindow) {
    wxEvtHandler::AddFilter(this);
}

QuitKey::~QuitKey() { wxEvtHandler::RemoveFilter(this); }

int QuitKey::FilterEvent(wxEvent& event) {
    // The key reaches the top-level window first as this event, in a dialog as in the
    // main window.
    if (event.GetEventType() != wxEVT_CHAR_HOOK) return Event_Skip;
    const auto& key = static_cast<const wxKeyEvent&>(event);
    if (key.GetModifiers() != wxMOD_CONTROL || key.GetKeyCode() != 'Q') return Event_Skip;
    // Not carried out on the spot: the close may wait for a dialog whose event this is.
    m_mainWindow.CallAfter([window = &m_mainWindow] { window->Close(); });
    return Event_Processed;
}
