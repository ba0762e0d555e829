/*
 * Drives windows from tests. Clicks and keys go through wxUIActionSimulator as real pointer and
 * keyboard input, and afterwards the wx event loop is pumped so the input is handled on return.
 * Message boxes and tooltips are not wx windows, so they are found by walking GTK's list of
 * top-level windows directly.
 */
#include "tests/support/ui_input.h"

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/time.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "tests/support/wait_until.h"

bool SendButtonClick(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    // ProcessEvent is true only when some handler handled the event without skipping it.
    return button->GetEventHandler()->ProcessEvent(click);
}

void LetEventsRun(int milliseconds) {
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    // The loop body runs at least once, so even 0 ms yields and sleeps 5 ms. The final wxYield
    // catches events queued during the last sleep.
    do {
        wxYield();
        wxMilliSleep(5);
    } while (wxGetLocalTimeMillis() < end);
    wxYield();
}

static void MouseOn(wxWindow* window, const wxPoint& offset, bool twice) {
    wxUIActionSimulator simulator;
    // GetScreenPosition is the window's top-left corner on screen, so the default offset of (10,
    // 10) lands just inside that corner.
    simulator.MouseMove(window->GetScreenPosition() + offset);
    // A short pause between the move and the click lets the toolkit handle the pointer's arrival
    // first.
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
    // The list is new but its windows are not referenced, so only the list itself is freed.
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = windows; item != nullptr && found == nullptr; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        if (GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_visible(window)) found = window;
    }
    g_list_free(windows);
    return found;
}

namespace {

void CollectLabelTexts(GtkWidget* widget, std::string& texts) {
    if (GTK_IS_LABEL(widget)) {
        // Hidden labels are skipped, and the texts of several visible labels are joined with no
        // separator.
        if (gtk_widget_get_visible(widget)) texts += gtk_label_get_text(GTK_LABEL(widget));
        return;
    }
    if (!GTK_IS_CONTAINER(widget)) return;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child != nullptr; child = child->next) {
        CollectLabelTexts(GTK_WIDGET(child->data), texts);
    }
    g_list_free(children);
}

}  // namespace

std::string ShownTooltip() {
    GList* windows = gtk_window_list_toplevels();
    std::string text;
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        // GTK's tooltips are popups of a window type of their own.
        if (gtk_widget_get_mapped(window) &&
            g_strcmp0(G_OBJECT_TYPE_NAME(window), "GtkTooltipWindow") == 0) {
            CollectLabelTexts(window, text);
        }
    }
    g_list_free(windows);
    return text;
}

std::string HoverForTooltip(wxWindow* window, const wxPoint& offset) {
    wxUIActionSimulator sim;
    // From outside, so that GTK sees the pointer come in.
    sim.MouseMove(window->GetScreenPosition() + offset + wxPoint(0, 40));
    wxYield();
    sim.MouseMove(window->GetScreenPosition() + offset + wxPoint(1, 0));
    wxYield();
    sim.MouseMove(window->GetScreenPosition() + offset);
    // If no tooltip shows within WaitUntil's default 5 s, the second ShownTooltip call returns
    // empty.
    WaitUntil([] { return !ShownTooltip().empty(); });
    return ShownTooltip();
}
