// Whole texts as tooltips where a control cuts them: the cells of a list, a field of the
// status bar. The tooltip shows only where the text does not fit.
#pragma once

#include <wx/string.h>

#include <functional>

class wxDataViewCtrl;
class wxStatusBar;

// The plain text of a cell, by row and by the column's place in the model.
using CellText = std::function<wxString(unsigned row, unsigned column)>;

// Every cell of `list` whose text is wider than the cell shows the whole text from
// `textOf` as its tooltip. Wide means as wide in bold, so that marked words count too.
void ShowCutCellsAsTooltips(wxDataViewCtrl* list, CellText textOf);

// The field of `bar` shows its whole text as its tooltip when the text is wider than it.
void ShowCutFieldAsTooltip(wxStatusBar* bar, int field);
