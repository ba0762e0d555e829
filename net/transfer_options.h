// The options every download handle gets. One place, so that a handle driven by a
// concurrent fetcher behaves exactly like one driven by WebPage.
#pragma once

#include <curl/curl.h>

#include <string>

// Sets, in this order: timeout, error buffer, no headers in the body, the cookie engine
// reading "C.TXT" from the working directory (never written back), the write callback
// appending to `body`, and following redirects. Results are not examined: a null
// handle simply leaves everything unset.
void ApplyTransferOptions(CURL* handle, long timeoutSeconds, char* errorBuffer, std::string* body);

// The page text of a finished transfer: its body up to the first zero byte.
std::string PageTextOf(const std::string& body);
