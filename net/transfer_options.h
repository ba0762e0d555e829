// The options every download handle gets. One place, so that a handle driven by a
// concurrent fetcher behaves exactly like one driven by WebPage.
#pragma once

#include <curl/curl.h>

#include <string>

// The most bytes a page may have. Bigger answers (or endless ones) are stopped and
// count as failed, so that no server can make a pass take all the memory there is.
constexpr size_t kMaxPageBytes = 64 * 1024 * 1024;

// The most redirects one download follows; a longer chain, or a loop, fails.
constexpr long kMaxRedirects = 20;

// Sets, in this order: timeout, error buffer, no headers in the body, the cookie engine
// reading "C.TXT" from the working directory (never written back), the write callback
// appending to `body`, and following redirects, at most kMaxRedirects of them and only
// to http and https. Every content encoding libcurl knows is asked for and decoded, so
// the body is always the page itself. Results are not examined: a null handle simply
// leaves everything unset.
void ApplyTransferOptions(CURL* handle, long timeoutSeconds, char* errorBuffer, std::string* body);

// Appends `bytes` bytes to `body` unless that takes it past kMaxPageBytes; returns
// whether it did.
bool AppendWithinPageLimit(std::string& body, const char* data, size_t bytes);

// The page text of a finished transfer: its body up to the first zero byte.
std::string PageTextOf(const std::string& body);
