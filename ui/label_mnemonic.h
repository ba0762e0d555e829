// A label's marked letter that takes the keyboard to the control it names, as in every
// GTK program: Alt+U in the main window goes to the URL field.
#pragma once

class wxStaticText;
class wxWindow;

// Marks the first letter of `label`'s text and ties it to `target`.
void MarkLabelFor(wxStaticText& label, wxWindow& target);
