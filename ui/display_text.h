// The one place where byte text (addresses, item texts) meets a control.
//
// Addresses go both ways, since what the list shows is written back: valid UTF-8 shows
// readably, and any other byte is carried through a private-use character, and so is a
// zero byte, which controls would take as the end of their text; converting back gives
// exactly the bytes that came in. Valid means strictly so (Utf8SequenceLength): old long
// forms read as characters above U+10FFFF, which GTK refuses, so their bytes travel
// one by one, and so do the bytes of a sequence that is itself one of the carrying
// characters.
//
// Items are only shown, never written back from a control: they are shown as a person
// reads them, whatever the page's encoding, with character references decoded.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

wxString BytesToDisplay(const std::string& bytes);
std::string DisplayToBytes(const wxString& text);

// The most characters of one item that are shown; a longer one ends in "…".
constexpr size_t kMaxShownItemCharacters = 1000;

// An item as the user reads it: see ReadableText. A zero byte shows as U+FFFD.
wxString ItemToDisplay(std::string_view bytes);
