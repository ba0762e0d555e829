// Item files: one per site, beside websites.txt, one line per text item of the page,
// each line a flag byte ('1' watched, '0' not) followed by the item text.
#pragma once

#include <string>

// The address with every '/' removed, plus ".txt". A name longer than the file system
// takes is shortened to a prefix of it and a hash of the whole, so it stays unique; a
// name that would be one of the program's own files (websites.txt, C.TXT, history.txt,
// a temporary file) takes that hashed form too.
std::string ItemFileName(const std::string& address);
