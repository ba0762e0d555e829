// Why a download failed, one line per reason, in German (0) and English (1): a table of
// its own beside the message table, whose free places could not hold them all.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstddef>

// The reason lines by name. "%1%" in a line stands for the number or word it names.
enum class ReasonLine : int {
    badAddress,
    blankAtStart,
    blankAtEnd,
    blankInside,
    zeroByte,
    controlCharacter,  // %1% the byte, as 0x1B
    unknownScheme,     // %1% the scheme
    hostNotUtf8,
    hostNameInvalid,
    hostNotFound,
    refused,
    proxyNotFound,
    proxyRefused,
    proxyLogin,
    proxyTurnedDown,  // %1% the proxy's status
    timedOut,         // %1% the seconds
    certificateExpired,
    certificateNotYetValid,
    certificateOtherName,
    certificateUnknownIssuer,
    certificateSelfSigned,
    certificateRevoked,
    certificateRejected,  // %1% OpenSSL's verify code
    tlsFailed,
    noTrustedCertificates,
    serverError,  // %1% the status
    notFound,
    forbidden,
    loginNeeded,
    tooManyRequests,
    turnedDown,        // %1% the status
    tooLarge,          // %1% the megabytes
    tooManyRedirects,  // %1% the most redirects followed
    redirectNotWeb,
    badRedirect,
    connectionLost,
    unreadableAnswer,
    strayNotModified,
    noReadableText,
    notStored,
    transfer,  // %1% libcurl's error number
};

inline constexpr std::size_t kReasonLines = static_cast<std::size_t>(ReasonLine::transfer) + 1;

using ReasonTable = std::array<wxString, kReasonLines>;

// Fills the lines of `language`; for any other language the table stays as it was.
void FillReasonTable(ReasonTable& reasons, int language);
