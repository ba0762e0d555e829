// Long check lists that show at once. GTK measures every row of a list before it shows
// it, which for tens of thousands of rows takes seconds; rows of one height, known from
// the first, make that one measurement.
#pragma once

class wxCheckListBox;

// Gives every row the same height and the text column `textWidth` pixels, before the
// rows are added. The list looks and behaves the same; a text wider than the column
// is cut at its edge.
void UseUniformRows(wxCheckListBox* list, int textWidth);
