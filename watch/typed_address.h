// What of a typed or pasted text becomes entries of the site list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The addresses in `text`, the URL field's bytes: one a line, each without the white
// space at its ends, blank lines left out. Nothing inside an address is touched. White
// space is ASCII's and Unicode's, and the invisible zero width space and byte order mark
// that pasting from a web page or a document brings along.
std::vector<std::string> AddressesOfTypedText(std::string_view text);
