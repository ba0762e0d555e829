/*
 * Decides whether libcurl would send an address through a proxy named in environment variables.
 * ProxyFromEnvironment takes the address apart with libcurl's own URL parser, asks NoProxyExempts
 * whether no_proxy covers the host, and otherwise looks for the scheme's variable and then
 * all_proxy. NoProxyExempts sorts the host into a name, an IPv4 address or a bracketed IPv6
 * address, splits the list into patterns and matches each pattern by name suffix or by address
 * prefix. The variables are read through an EnvironmentLookup, and the one-argument form reads the
 * process's environment.
 */
#include "net/proxy_environment.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "net/ascii_case.h"
#include "net/easy_handle.h"

namespace {

// A variable's value; one set to "" counts as not set.
const char* Setting(const EnvironmentLookup& lookup, const std::string& name) {
    const char* value = lookup(name.c_str());
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

std::string Upper(std::string text) {
    for (char& c : text) {
        // Only ASCII letters change, whatever the locale.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
    // Sizes are checked first, so std::equal never reads past the end of `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAsciiLetter(x) == LowerAsciiLetter(y);
           });
}

// The scheme and host of an address as libcurl takes it apart.
struct SchemeAndHost {
    std::string scheme;
    std::string host;
};

std::optional<SchemeAndHost> PartsOf(const std::string& address) {
    InitialiseCurl();
    CURLU* url = curl_url();
    if (url == nullptr) return std::nullopt;
    std::optional<SchemeAndHost> parts;
    char* scheme = nullptr;
    char* host = nullptr;
    // These are the flags RequestFormOf uses, so an address without a scheme gets the same guessed
    // scheme and host here.
    if (curl_url_set(url, CURLUPART_URL, address.c_str(),
                     CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        parts = SchemeAndHost{scheme, host};
    }
    // Both pointers start null and stay null when a get fails, and curl_free takes null, so one
    // cleanup serves every path.
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(url);
    return parts;
}

// Whether `address` lies within `range`, an address with an optional "/bits" behind it.
// Without bits, or with all of them, the two must be equal.
template <int Family, size_t Bytes>
bool WithinRange(const std::string& address, std::string_view range) {
    unsigned char host[Bytes];
    unsigned char network[Bytes];
    size_t bits = Bytes * 8;
    const size_t slash = range.find('/');
    if (slash != std::string_view::npos) {
        // A bits part that is not a number reads as 0, so the two addresses must then be equal.
        const int given = std::atoi(std::string(range.substr(slash + 1)).c_str());
        // More bits than the address has make no range at all; none compare it whole.
        if (given < 0 || given > static_cast<int>(Bytes * 8)) return false;
        if (given != 0) bits = static_cast<size_t>(given);
        range = range.substr(0, slash);
    }
    if (inet_pton(Family, address.c_str(), host) != 1 ||
        inet_pton(Family, std::string(range).c_str(), network) != 1) {
        return false;
    }
    const size_t whole = bits / 8;
    if (std::memcmp(host, network, whole) != 0) return false;
    const size_t rest = bits % 8;
    if (rest == 0) return true;
    const unsigned mask = (0xFFu << (8 - rest)) & 0xFFu;
    return ((host[whole] ^ network[whole]) & mask) == 0;
}

// Whether the name `host` is `pattern` or lies below it, letter case and a dot at either
// end of the pattern aside.
bool NameWithin(std::string_view host, std::string_view pattern) {
    if (!pattern.empty() && pattern.back() == '.') pattern.remove_suffix(1);
    if (!pattern.empty() && pattern.front() == '.') pattern.remove_prefix(1);
    // A pattern of only dots is empty after trimming and matches nothing.
    if (pattern.empty() || pattern.size() > host.size()) return false;
    if (pattern.size() == host.size()) return SameLetters(host, pattern);
    const size_t start = host.size() - pattern.size();
    return host[start - 1] == '.' && SameLetters(host.substr(start), pattern);
}

std::vector<std::string_view> Patterns(std::string_view list) {
    std::vector<std::string_view> patterns;
    size_t i = 0;
    while (i < list.size()) {
        // Runs of separators give empty pieces, and `stop > i` skips them: "a, b" yields "a" and
        // "b".
        const size_t end = list.find_first_of(", \t", i);
        const size_t stop = end == std::string_view::npos ? list.size() : end;
        if (stop > i) patterns.push_back(list.substr(i, stop - i));
        i = stop + 1;
    }
    return patterns;
}

}  // namespace

bool NoProxyExempts(const std::string& noProxy, const std::string& host) {
    if (host.empty()) return false;
    // "*" counts only as the whole value; inside a longer list it is an ordinary name pattern.
    if (noProxy == "*") return true;
    enum class Kind { name, ipv4, ipv6 } kind = Kind::name;
    std::string bare = host;
    // The brackets are stripped for inet_pton, and a host with no closing bracket is never exempt.
    if (host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string::npos) return false;
        bare = host.substr(1, close - 1);
        kind = Kind::ipv6;
    } else {
        unsigned char ipv4[4];
        if (inet_pton(AF_INET, host.c_str(), ipv4) == 1) {
            kind = Kind::ipv4;
        } else if (bare.back() == '.') {
            bare.pop_back();
        }
    }
    for (const std::string_view pattern : Patterns(noProxy)) {
        // An address host matches only patterns that parse as the same family, so name patterns
        // never exempt an address.
        const bool exempt = kind == Kind::name   ? NameWithin(bare, pattern)
                            : kind == Kind::ipv4 ? WithinRange<AF_INET, 4>(bare, pattern)
                                                 : WithinRange<AF_INET6, 16>(bare, pattern);
        if (exempt) return true;
    }
    return false;
}

bool ProxyFromEnvironment(const std::string& address, const EnvironmentLookup& lookup) {
    const std::optional<SchemeAndHost> parts = PartsOf(address);
    if (!parts) return false;
    // The upper-case name is read only when the lower-case one is unset or "".
    const char* noProxy = Setting(lookup, "no_proxy");
    if (noProxy == nullptr) noProxy = Setting(lookup, "NO_PROXY");
    if (noProxy != nullptr && NoProxyExempts(noProxy, parts->host)) return false;
    const std::string variable = parts->scheme + "_proxy";
    const char* proxy = Setting(lookup, variable);
    if (proxy == nullptr && parts->scheme != "http") proxy = Setting(lookup, Upper(variable));
    if (proxy == nullptr) proxy = Setting(lookup, "all_proxy");
    if (proxy == nullptr) proxy = Setting(lookup, "ALL_PROXY");
    return proxy != nullptr;
}

bool ProxyFromEnvironment(const std::string& address) {
    return ProxyFromEnvironment(address, [](const char* name) { return std::getenv(name); });
}
