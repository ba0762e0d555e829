// Where the program's own windows open.
#pragma once

#include <functional>

class wxTopLevelWindow;

// Centres `window` over its parent when the parent is on screen, and on the screen of
// the parent (or the first screen) when it is not, as before the main window is shown.
void CentreOverParent(wxTopLevelWindow* window);

// Keeps track of whether the X server has mapped `window`, which under a window manager
// comes only once the manager has placed it. Until then the toolkit takes a window just
// shown to be at the screen's corner. Call it before the window is first shown.
void TrackPlacement(wxTopLevelWindow* window);
// Whether the window tracked so is shown and mapped, so that its place is known.
bool IsPlacedOnScreen(wxTopLevelWindow* window);
// Calls `placed` once, when `window` is next mapped. Nothing is called for a window
// destroyed before that.
void WhenPlacedOnScreen(wxTopLevelWindow* window, std::function<void()> placed);
