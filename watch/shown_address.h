// A password in an address stays in websites.txt, where the user wrote it, and in the
// request: wherever else an address is shown or stored, its password is hidden or gone.
#pragma once

#include <string>
#include <vector>

// The address with its password shown as "•••": "http://anna:•••@host/x". An address
// without one comes back as it is, a user name without password included. Only the
// userinfo of the server's part counts, the text before the last '@' that stands ahead
// of the path, query or fragment: behind "scheme://", or from the start of an address
// without a scheme, as libcurl takes "anna:geheim@host/x" too. The password is what
// follows the first ':' of the userinfo, so every byte libcurl could send as one is
// hidden.
std::string ShownAddress(const std::string& address);

// The address without its password and the ':' before it: "http://anna@host/x". What
// the browser is given when only a shown address is known, and what names the site's
// item file.
std::string AddressWithoutPassword(const std::string& address);

// The address to open in the browser for an address as it was shown or recorded: the
// first of `listed` that shows as it does, password and all, since logging in is the
// browser's job; when none is listed any more, the address without its password, and
// the browser asks for it.
std::string AddressToOpen(const std::string& recorded, const std::vector<std::string>& listed);
