// Item files: one per site, beside websites.txt, one line per text item of the page,
// each line a flag byte ('1' watched, '0' not) followed by the item text.
#pragma once

#include <string>
#include <string_view>

// The address without its password (AddressWithoutPassword), with every '/' removed,
// plus ".txt". A name longer than the file system takes is shortened to a prefix of it
// and a hash of the whole, so it stays unique; a name that would be one of the
// program's own files (websites.txt, C.TXT, history.txt, a temporary file) takes that
// hashed form too. Addresses that differ only in their password share one file.
std::string ItemFileName(const std::string& address);

// Before this version an item file was named after the whole address, a password in it
// included. Whoever opens a site's file first (the pass, the items window) calls this:
// a file under the old name is renamed to ItemFileName, in one step, unless a file of
// that name is there already; that one then wins and the old one is left as it is, so
// no flag the user set is ever lost. Nothing happens for an address without password.
// False, and `error` says why (without the old name), when the old file is there but
// cannot be renamed.
bool TakeOverOldItemFile(const std::string& address, std::string& error);

// A stored line taken apart. The program itself writes only '1' and '0' as flags and
// never an empty line; anything else was edited by hand, and the search pass and the
// items window each read it by a rule of their own (below).
struct ItemLine {
    char flag;              // '1' is watched; anything else is not
    std::string_view text;  // everything behind the flag byte; "" for an empty line

    bool watched() const { return flag == '1'; }
};

// The search pass runs unattended, so it alerts only where the file plainly says
// "watched" ('1'): an unknown flag is no request to watch, and an alert nobody asked for
// is what the pass must never raise. Nor does it decide for the user: any other flag
// byte is carried over unchanged, with the new text, until the user sets it. An empty
// line has no flag and no text, so it counts as a position with nothing stored and takes
// `flagOfEmptyLine`, the flag a new position starts with (watched, or not for an item
// in code). Inline: a pass reads a line for each of millions of items.
inline ItemLine ItemLineForPass(std::string_view line, char flagOfEmptyLine) {
    if (line.empty()) return {flagOfEmptyLine, line};
    return {line[0], line.substr(1)};
}

// The items window puts the decision before the user, and a check box has two states
// only, so every line shows as '1' or '0' and is written back so. Only '0' shows
// unticked: it is the one flag that says "not this one" (the user unticked the item,
// or the pass stored an item in code as unwatched). Any other line is offered ticked,
// an empty one as well, as the pass reads it for any item outside code; what the user
// leaves ticked is then written as '1', the user's own choice.
inline ItemLine ItemLineForItemsWindow(std::string_view line) {
    if (line.empty()) return {'1', line};
    return {line[0] == '0' ? '0' : '1', line.substr(1)};
}
