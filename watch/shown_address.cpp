#include "watch/shown_address.h"

#include <optional>
#include <string_view>

namespace {

// U+2022, the bullet, three times in UTF-8.
constexpr std::string_view kHiddenPassword = "\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2";

// Where the server's part begins: behind the "//" of "scheme://" or of an address that
// begins with "//", and at the start of an address without them. A ':' that stands
// behind the first '/', '?' or '#' belongs to the path, the query or the fragment.
size_t AuthorityStart(std::string_view address) {
    if (address.substr(0, 2) == "//") return 2;
    const size_t mark = address.find_first_of(":/?#");
    if (mark != std::string_view::npos && address[mark] == ':' &&
        address.substr(mark + 1, 2) == "//") {
        return mark + 3;
    }
    return 0;
}

// The bytes of the password, between the userinfo's first ':' and the '@' that ends it.
struct Span {
    size_t begin;
    size_t end;
};

std::optional<Span> PasswordOf(std::string_view address) {
    const size_t start = AuthorityStart(address);
    size_t end = address.find_first_of("/?#", start);
    if (end == std::string_view::npos) end = address.size();
    const std::string_view authority = address.substr(start, end - start);
    const size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return std::nullopt;
    const size_t colon = authority.substr(0, at).find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return Span{start + colon + 1, start + at};
}

}  // namespace

std::string ShownAddress(const std::string& address) {
    const std::optional<Span> password = PasswordOf(address);
    if (!password) return address;
    std::string shown = address;
    shown.replace(password->begin, password->end - password->begin, kHiddenPassword);
    return shown;
}

std::string AddressWithoutPassword(const std::string& address) {
    const std::optional<Span> password = PasswordOf(address);
    if (!password) return address;
    std::string kept = address;
    // The ':' before the password goes with it.
    kept.erase(password->begin - 1, password->end - password->begin + 1);
    return kept;
}

std::string AddressToOpen(const std::string& recorded, const std::vector<std::string>& listed) {
    const std::string shown = ShownAddress(recorded);
    for (const std::string& address : listed) {
        if (ShownAddress(address) == shown) return address;
    }
    return AddressWithoutPassword(recorded);
}
