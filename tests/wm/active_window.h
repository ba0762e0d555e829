// Which top-level window the window manager holds active, as it announces on the root
// window (_NET_ACTIVE_WINDOW). This is the window that gets the keyboard, whatever the
// toolkit believes; a window that pulls the activation back shows here.
#pragma once

#include <wx/toplevel.h>

#include <string>

// The title of the active window; "" when no window is active, and "(not ours)" when
// the active window belongs to another process.
std::string ActiveWindowTitle();

// The width of the first icon the active window shows in the task bar (_NET_WM_ICON),
// 0 when it has none.
unsigned long ActiveWindowIconWidth();

// Whether `window` is the active one; windows are told apart by their titles.
bool IsActive(wxTopLevelWindow* window);

// Lets events run until `window` is active, for at most `limitMs`; returns whether it is.
bool WaitUntilActive(wxTopLevelWindow* window, int limitMs = 5000);

// Waits until `window` is active and then lets events run a while longer, so that a
// window that would take the activation back has done so when this returns.
bool WaitUntilSettledOn(wxTopLevelWindow* window);
