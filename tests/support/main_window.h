// Starting the real main window in a test's working directory.
#pragma once

#include <string>
#include <vector>

#include "app/main_frame.h"
#include "ui/items_window.h"

// websites.txt with one line per address.
void WriteSiteList(const std::vector<std::string>& sites);

// Runs what the main window left for its event loop after a pass: the work that fell
// due and the alerts that wait for the user, as the loop would once it got to them. A
// pass that runs, on its own thread, is waited for and told first.
void TellWaitingAlerts();

// Waits, with the event loop turning, until the pass `frame` runs has ended and what it
// found has been handed to the window; true when none runs.
bool WaitForPass(FR& frame);

// The main window's first pass and what it tells, as at a start: the window is made,
// shown, tells what it found and is closed again.
void StartAndClose();

// Lists `sites`, creates the main window (which runs its first pass), shows it and
// lets its first events run. The test's GuiTest fixture destroys it.
FR* OpenMainWindow(const std::vector<std::string>& sites);

// The items window on screen, or null.
SS* ShownItemsWindow();
