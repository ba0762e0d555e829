// Simulated mouse and keyboard input for window tests (XTest under Xvfb). Each helper
// lets the event loop run afterwards, so that the input has been handled on return.
#pragma once

#include <wx/window.h>

#include <string>

// Sends a button's click event straight to it, as the toolkit does for a real click;
// returns whether any handler took it (a handler that only skips does not).
bool SendButtonClick(wxWindow* button);

// Processes pending events for about `milliseconds`.
void LetEventsRun(int milliseconds = 100);

void ClickOn(wxWindow* window, const wxPoint& offset = wxPoint(10, 10));
void DoubleClickOn(wxWindow* window, const wxPoint& offset = wxPoint(10, 10));
// The toolkit's native message box that is on screen, if any: such a box runs GTK's own
// loop, where a test reaches it only through timers.
typedef struct _GtkWidget GtkWidget;
GtkWidget* ShownMessageBox();

// The text of the tooltip on screen, empty when none shows.
std::string ShownTooltip();
// Moves the pointer to `offset` in `window` and waits until a tooltip shows: its text,
// or empty when none came.
std::string HoverForTooltip(wxWindow* window, const wxPoint& offset);

// Clicks into `field` to give it the keyboard focus, then presses the key.
void PressKeyIn(wxWindow* field, int keyCode, int modifiers = wxMOD_NONE);
