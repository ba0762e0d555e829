// The text of a downloaded answer, as the compare takes it apart into items.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/fetch_result.h"

struct PageText {
    // The answer's bytes up to its first zero byte, as they came; a page in UTF-16 or
    // UTF-32 in UTF-8 instead, up to its first zero character.
    std::string text;
    // A zero ended the text before the answer did. Should the text have no item, the
    // page is no text the program can read (a file of some other kind, or text in a
    // form it does not know), rather than a page without items.
    bool endedAtZero = false;
    // Set when there is no text to compare: the answer's type says it is none
    // (noReadableText), or its text in UTF-8 would be larger than a page may be
    // (tooLarge).
    std::optional<DownloadFailure::Reason> failure;
};

// `body` as the answer brought it, with the value of its Content-Type header ("" when it
// had none). A page is read as UTF-16 or UTF-32 when it begins with that encoding's byte
// order mark, or when its charset names that encoding and the body holds a zero byte (an
// HTML page in UTF-16 always does; one that does not is no such page, whatever the
// label says). UTF-16 without a byte order, as the label "utf-16" gives it, is little
// endian unless the first zero byte stands first in its pair. Every other page, a UTF-8
// byte order mark included, keeps its bytes.
PageText PageTextOf(std::string body, std::string_view contentType);
