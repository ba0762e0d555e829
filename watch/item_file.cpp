#include "watch/item_file.h"

#include <climits>
#include <string_view>

#include "net/ascii_case.h"
#include "net/data_files.h"
#include "watch/durable_write.h"
#include "watch/text_hash.h"

namespace {

constexpr size_t kMaxNameBytes = NAME_MAX;  // 255 on Linux file systems
constexpr size_t kKeptPrefixBytes = 180;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAsciiLetter(a[i]) != LowerAsciiLetter(b[i])) return false;
    }
    return true;
}

// Names an item file must never take: the program's own files, in any letter case
// (a case-insensitive file system would take them for each other).
bool IsReserved(const std::string& fileName) {
    return EqualsIgnoringCase(fileName, kSiteListFile) ||
           EqualsIgnoringCase(fileName, kCookieFile) ||
           EqualsIgnoringCase(fileName, kHistoryFile) ||
           fileName.compare(0, kTemporaryFilePrefix.size(), kTemporaryFilePrefix) == 0;
}

}  // namespace

std::string ItemFileName(const std::string& address) {
    std::string name;
    name.reserve(address.size() + 4);
    for (char c : address) {
        if (c != '/') name += c;
    }
    if (name.size() + 4 <= kMaxNameBytes && !IsReserved(name + ".txt")) return name + ".txt";
    return name.substr(0, kKeptPrefixBytes) + "~" + HashText(name) + ".txt";
}
