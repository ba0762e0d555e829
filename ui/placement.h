// Where the program's own windows open.
#pragma once

class wxTopLevelWindow;

// Centres `window` over its parent when the parent is on screen, and on the screen of
// the parent (or the first screen) when it is not, as before the main window is shown.
void CentreOverParent(wxTopLevelWindow* window);
