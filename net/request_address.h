// The form in which a listed address is asked for. websites.txt and the item file's name
// keep the address byte for byte; only the request differs, and only where name servers
// need it to.
#pragma once

#include <string>
#include <variant>

#include "net/fetch_result.h"

// What libcurl is given for the listed `address`: the address itself, except that a host
// name written in letters beyond ASCII ("bücher.test") takes the ASCII form name servers
// know it by ("xn--bcher-kva.test"). libidn2 converts it from UTF-8, as libcurl does in a
// UTF-8 locale, but whatever locale the program runs in: libcurl converts through the
// locale, and the toolkit keeps the C locale, where no such name can be converted.
//
// An address that cannot be asked for at all gives the reason instead: white space
// before, after or within it, a zero byte or another control byte, a scheme libcurl does
// not know, a host name that is not UTF-8 or has no ASCII form, or a form libcurl cannot
// take apart. Nothing is trimmed or mended: the address is asked for as listed, or not.
std::variant<std::string, DownloadFailure> RequestFormOf(const std::string& address);
