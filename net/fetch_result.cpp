/*
 * Maps one transfer's outcome (libcurl's code, the final HTTP status, the redirects followed and
 * the error buffer's text) to the reason the download failed, or to none when a page came. A
 * transfer that finished cleanly still fails on a 304, a 4xx or a 5xx. Other codes map one to one
 * to a reason.
 */
#include "net/fetch_result.h"

std::optional<DownloadFailure> FailureOf(CURLcode result, long status, long redirects,
                                         const std::string& errorText) {
    using Reason = DownloadFailure::Reason;
    // For reasons that name no number: status 0 and no detail.
    const auto failure = [](Reason reason) { return DownloadFailure{reason, 0, {}}; };
    switch (result) {
        case CURLE_OK:
            if (status == 304) return failure(Reason::strayNotModified);
            if (status >= 500 && status <= 599)
                return DownloadFailure{Reason::serverError, status, {}};
            if (status >= 400 && status <= 499)
                return DownloadFailure{Reason::clientError, status, {}};
            // Any other status, such as 200, 204 or an unfollowed 3xx, counts as a page; a 404
            // instead gives clientError with status 404.
            return std::nullopt;
        case CURLE_URL_MALFORMAT:
            return failure(Reason::badAddress);
        case CURLE_UNSUPPORTED_PROTOCOL:
            // Refused before the first request, it is the address; after a redirect, the
            // place the server sent us to.
            return failure(redirects > 0 ? Reason::redirectNotWeb : Reason::badAddress);
        case CURLE_COULDNT_RESOLVE_HOST:
            return failure(Reason::hostNotFound);
        case CURLE_COULDNT_CONNECT:
            return failure(Reason::refused);
        case CURLE_OPERATION_TIMEDOUT:
            return failure(Reason::timedOut);
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            // The body is refused only when it passes the page limit.
            return failure(Reason::tooLarge);
        case CURLE_TOO_MANY_REDIRECTS:
            return failure(Reason::tooManyRedirects);
        default:
            // The detail is the error buffer's text, or libcurl's generic wording for the code
            // when the buffer stayed empty.
            return DownloadFailure{Reason::other, 0,
                                   errorText.empty() ? curl_easy_strerror(result) : errorText};
    }
}
