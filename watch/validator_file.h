// The validators each site's server gave with the page whose items the site's item file
// holds, kept in one hidden file beside the item files, so that the next pass can ask
// for the page only if it has changed since.
//
// The file names no site: an entry is found by a hash of the address, which may carry a
// user name and password, and the address the page came from is kept as a hash too.
// Its first line names the format; a line a tab-separated entry: the two hashes, the
// ETag and the Last-Modified date, each as the server sent it ("" where it sent none).
#pragma once

#include <map>
#include <string>

#include "net/page_validators.h"

// Hidden like the program's other files of its own, and not to be taken for one of its
// temporary files (".varnwatch-" and six characters) or an item file (".txt").
inline constexpr char kValidatorFile[] = ".varnwatch.validators";

// What one entry vouches for: the item file holds the items of the page that the
// server named so, at the address the redirects ended at.
struct KnownPage {
    std::string finalAddressKey;  // AddressKey of that address
    PageValidators validators;

    bool operator==(const KnownPage&) const = default;
};

// The key of an address in the file, and of the address a page came from.
std::string AddressKey(const std::string& address);

// Entries by AddressKey of the listed address.
using KnownPages = std::map<std::string, KnownPage>;

// The entries of the file at `path`. A file that is missing, is no regular file, is over
// the limit of the program's files, or is not wholly a file of this format (another
// program's, a damaged one) holds none: it costs full downloads, nothing else.
KnownPages ReadValidatorFile(const std::string& path);

// The bytes of a file of these entries.
std::string ValidatorFileBytes(const KnownPages& pages);
