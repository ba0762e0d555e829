#include "tests/support/ui_input.h"

#include <wx/app.h>
#include <wx/time.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

bool SendButtonClick(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    return button->GetEventHandler()->ProcessEvent(click);
}

void LetEventsRun(int milliseconds) {
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    do {
        wxYield();
        wxMilliSleep(5);
    } while (wxGetLocalTimeMillis() < end);
    wxYield();
}

static void MouseOn(wxWindow* window, const wxPoint& offset, bool twice) {
    wxUIActionSimulator simulator;
    simulator.MouseMove(window->GetScreenPosition() + offset);
    LetEventsRun(50);
    if (twice) {
        simulator.MouseDblClick();
    } else {
        simulator.MouseClick();
    }
    LetEventsRun();
}

void ClickOn(wxWindow* window, const wxPoint& offset) { MouseOn(window, offset, false); }

void DoubleClickOn(wxWindow* window, const wxPoint& offset) { MouseOn(window, offset, true); }

void PressKeyIn(wxWindow* field, int keyCode, int modifiers) {
    ClickOn(field);
    field->SetFocus();
    LetEventsRun(50);
    wxUIActionSimulator simulator;
    simulator.Char(keyCode, modifiers);
    LetEventsRun();
}
