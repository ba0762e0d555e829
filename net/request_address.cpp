#include "net/request_address.h"

#include <curl/curl.h>
#include <idn2.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "net/ascii_case.h"
#include "net/easy_handle.h"

namespace {

using Reason = DownloadFailure::Reason;

DownloadFailure Failure(Reason reason, long status = 0, std::string detail = {}) {
    return DownloadFailure{reason, status, std::move(detail)};
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsControl(char c) { return (c >= 0 && c < 0x20) || c == 0x7F; }

bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Why libcurl cannot take the address apart, as far as the user can see it.
DownloadFailure WhyMalformed(const std::string& address) {
    if (!address.empty() && IsBlank(address.front())) return Failure(Reason::blankAtStart);
    if (!address.empty() && IsBlank(address.back())) return Failure(Reason::blankAtEnd);
    if (std::any_of(address.begin(), address.end(), IsBlank)) return Failure(Reason::blankInside);
    const auto control = std::find_if(address.begin(), address.end(), IsControl);
    if (control != address.end()) {
        return Failure(Reason::controlCharacter, static_cast<unsigned char>(*control));
    }
    return Failure(Reason::badAddress);
}

bool KnownScheme(const std::string& scheme) {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    for (const char* const* known = info->protocols; *known != nullptr; ++known) {
        const std::string name = *known;
        if (name.size() == scheme.size() &&
            std::equal(name.begin(), name.end(), scheme.begin(),
                       [](char a, char b) { return a == LowerAsciiLetter(b); })) {
            return true;
        }
    }
    return false;
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

std::optional<std::string> Part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return std::nullopt;
    std::string value = text;
    curl_free(text);
    return value;
}

// The ASCII form of a host name, converted as libcurl converts it: by the rules of
// today's international names first, and by the older ones where those refuse a name.
std::variant<std::string, DownloadFailure> AsciiHostOf(const std::string& host) {
    const auto lookup = [&host](int flags, char** ascii) {
        return idn2_lookup_u8(reinterpret_cast<const uint8_t*>(host.c_str()),
                              reinterpret_cast<uint8_t**>(ascii), flags);
    };
    char* ascii = nullptr;
    int result = lookup(IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL, &ascii);
    if (result == IDN2_ENCODING_ERROR) return Failure(Reason::hostNotUtf8);
    if (result != IDN2_OK) result = lookup(IDN2_TRANSITIONAL, &ascii);
    if (result != IDN2_OK) return Failure(Reason::hostNameInvalid);
    std::string converted = ascii;
    idn2_free(ascii);
    return converted;
}

}  // namespace

std::variant<std::string, DownloadFailure> RequestFormOf(const std::string& address) {
    // Neither the request nor anything else could hold the byte: it would be cut there.
    if (address.find('\0') != std::string::npos) return Failure(Reason::zeroByte);
    InitialiseCurl();
    const Url url(curl_url());
    if (url == nullptr) return Failure(Reason::badAddress);
    // libcurl takes a listed address apart with these flags itself.
    if (curl_url_set(url.get(), CURLUPART_URL, address.c_str(),
                     CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return WhyMalformed(address);
    }
    const std::optional<std::string> scheme = Part(url.get(), CURLUPART_SCHEME);
    if (!scheme) return Failure(Reason::badAddress);
    if (!KnownScheme(*scheme)) return Failure(Reason::unknownScheme, 0, *scheme);
    // A file has no host, and a name in ASCII is what name servers know.
    const std::optional<std::string> host = Part(url.get(), CURLUPART_HOST);
    if (!host || IsAscii(*host)) return address;
    std::variant<std::string, DownloadFailure> ascii = AsciiHostOf(*host);
    if (std::holds_alternative<DownloadFailure>(ascii)) return ascii;
    std::optional<std::string> request;
    if (curl_url_set(url.get(), CURLUPART_HOST, std::get<std::string>(ascii).c_str(), 0) ==
        CURLUE_OK) {
        request = Part(url.get(), CURLUPART_URL);
    }
    if (!request) return Failure(Reason::badAddress);
    return *request;
}
