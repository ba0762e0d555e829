// Downloads many pages at once with libcurl's multi interface. Every transfer gets its
// own handle, set up exactly like a WebPage's, so a page fetched here is the page a
// WebPage would have fetched: same cookies, timeout, redirects and success rule.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Returns one entry per address, in the same order: the page text (the body up to its
// first zero byte, whatever the HTTP status) or nothing when libcurl reported a failure.
// At most `maxTransfers` run at a time; each one's timeout counts from its own start,
// so waiting for a free slot never eats into it. `whileWaiting`, when set, is called
// about every 50 ms while transfers are under way; it runs on the calling thread.
std::vector<std::optional<std::string>> FetchPages(const std::vector<std::string>& addresses,
                                                   long timeoutSeconds, size_t maxTransfers,
                                                   const std::function<void()>& whileWaiting);
