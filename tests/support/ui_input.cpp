#include "tests/support/ui_input.h"

#include <gtk/gtk.h>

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

GtkWidget* ShownMessageBox() {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = windows; item != nullptr && found == nullptr; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        if (GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_visible(window)) found = window;
    }
    g_list_free(windows);
    return found;
}
