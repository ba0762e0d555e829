// Long check lists that show at once. GTK measures every row of a list before it shows
// it, which for tens of thousands of rows takes seconds; rows of one height, known from
// the first, make that one measurement.
#pragma once

class wxCheckListBox;

// Gives every row the same height, before the rows are added. The text column takes
// the list's width; a text wider than that ends in "…", and the whole text shows as the
// row's tooltip.
void UseUniformRows(wxCheckListBox* list);

// Empties the list in one step. A list removes its rows one by one when it is destroyed,
// and the view follows every single removal: tens of thousands of rows took longer to
// close than to show. Without a view attached the rows go at once.
void ClearRowsAtOnce(wxCheckListBox* list);
