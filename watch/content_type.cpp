/*
 * Splits a Content-Type header value into a lowered media type and charset, and sorts media types
 * into binary or text. Parsing trims blanks and lowers case, so the binary check can compare
 * exactly, by family prefix or against a fixed list of application types.
 */
#include "watch/content_type.h"

#include <algorithm>
#include <array>

#include "net/ascii_case.h"

namespace {

constexpr std::string_view kBlanks = " \t";

// Only spaces and tabs count as blanks; an empty or all-blank text gives an empty view, e.g. "
// text/html " gives "text/html".
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = LowerAsciiLetter(c);
    return lowered;
}

// Types of application/ that are files of their own, never a page.
constexpr std::array<std::string_view, 20> kBinaryApplicationTypes = {
    "application/pdf",
    "application/octet-stream",
    "application/zip",
    "application/x-zip-compressed",
    "application/gzip",
    "application/x-gzip",
    "application/x-tar",
    "application/x-bzip2",
    "application/x-xz",
    "application/zstd",
    "application/x-7z-compressed",
    "application/vnd.rar",
    "application/x-rar-compressed",
    "application/java-archive",
    "application/wasm",
    "application/x-msdownload",
    "application/vnd.ms-fontobject",
    "application/font-woff",
    "application/x-font-ttf",
    "application/ogg",
};

// Whole families of types that are no text.
constexpr std::array<std::string_view, 5> kBinaryTopLevelTypes = {"image/", "audio/", "video/",
                                                                  "font/", "model/"};

}  // namespace

// The media type is everything before the first ';'. Parameters without '=' or not named charset
// are skipped, and the first charset wins: `text/html; charset="UTF-16"` gives "text/html" and
// "utf-16".
ContentType ParseContentType(std::string_view header) {
    ContentType type;
    size_t semicolon = header.find(';');
    type.mediaType = Lowered(Trimmed(header.substr(0, semicolon)));
    while (semicolon != std::string_view::npos) {
        header.remove_prefix(semicolon + 1);
        semicolon = header.find(';');
        const std::string_view parameter = header.substr(0, semicolon);
        const size_t equals = parameter.find('=');
        // `semicolon` already points at the next parameter, so skipping still ends the loop once
        // none is left.
        if (equals == std::string_view::npos) continue;
        if (Lowered(Trimmed(parameter.substr(0, equals))) != "charset") continue;
        std::string_view value = Trimmed(parameter.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // Trimmed again because the quotes may enclose blanks.
        type.charset = Lowered(Trimmed(value));
        break;
    }
    return type;
}

bool IsBinaryMediaType(std::string_view mediaType) {
    // An XML-based type is text whatever its family: an SVG image is markup.
    if (mediaType.ends_with("+xml")) return false;
    const auto startsWith = [&](std::string_view prefix) { return mediaType.starts_with(prefix); };
    // Every comparison is case-sensitive, so the media type must already be lowered; families
    // match by prefix, application types only whole.
    return std::any_of(kBinaryTopLevelTypes.begin(), kBinaryTopLevelTypes.end(), startsWith) ||
           std::find(kBinaryApplicationTypes.begin(), kBinaryApplicationTypes.end(), mediaType) !=
               kBinaryApplicationTypes.end();
}
