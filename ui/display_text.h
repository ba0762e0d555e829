// The one place where byte text (addresses, item texts) meets a control.
// Valid UTF-8 shows readably; any other byte is carried through a private-use
// character, and so does a zero byte, which controls would take as the end of their
// text; converting back gives exactly the bytes that came in.
#pragma once

#include <wx/string.h>

#include <string>

wxString BytesToDisplay(const std::string& bytes);
std::string DisplayToBytes(const wxString& text);
