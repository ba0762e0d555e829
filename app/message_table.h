// The message table: every text the program shows, in German (0) and English (1).
#pragma once

#include <wx/string.h>

#include <array>

using MessageTable = std::array<wxString, 99>;

// Fills the entries of `language`; the others keep what they held.
void FillMessageTable(MessageTable& messages, int language);
