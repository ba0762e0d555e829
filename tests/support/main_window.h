// Starting the real main window in a test's working directory.
#pragma once

#include <string>
#include <vector>

#include "app/main_frame.h"

// websites.txt with one line per address.
void WriteSiteList(const std::vector<std::string>& sites);

// Lists `sites`, creates the main window (which runs its first pass), shows it and
// lets its first events run. The test's GuiTest fixture destroys it.
FR* OpenMainWindow(const std::vector<std::string>& sites);
