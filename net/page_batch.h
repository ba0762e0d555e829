// Downloads pages with libcurl's multi interface, many at once: every download of the
// program goes through here. Each transfer is an EasyHandle, set up with the cookies,
// time-out, redirects and limits every download has.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "net/fetch_result.h"

// How long one site's download may take, from its own start.
inline constexpr long kDownloadTimeoutSeconds = 5;
// Enough for a list of fifty sites to come down in one round, few enough sockets for
// any desktop.
inline constexpr size_t kMaxTransfers = 64;

struct BatchSettings {
    long timeoutSeconds = kDownloadTimeoutSeconds;
    size_t maxTransfers = kMaxTransfers;
    // What the bodies of the running transfers may hold together. Each transfer's page
    // stays within its own limit, but endless answers from many sites at once would
    // still add up to gigabytes. When the bodies pass this, a transfer holding more
    // than its fair share (this divided by maxTransfers) is stopped at its next write,
    // and fetched again alone after the others; one that holds less never is, so
    // ordinary pages come down beside runaway ones.
    size_t bodyBudget = size_t{1} << 30;
    // The most connections to one host and port at once, as browsers keep to: a server
    // that accepts slowly drops what its listen queue cannot hold, and those transfers
    // would time out without having been asked for.
    size_t maxPerHost = 6;
    // How many of the transfers fetched once more run together.
    size_t retryTransfers = 4;
    // The cookies every transfer starts from, read from this file once, when the batch
    // begins, and never written; none when it is "" or there is no such file.
    std::string cookieFile{};

    // Only tests set these two, so that they reach their own servers without the
    // machine's name service or certificate store. Host names with the address each
    // stands for, as "name:port:address" (the ASCII form of the name); and a file of
    // certificate authorities to trust in place of the machine's.
    std::vector<std::string> resolve{};
    std::string certificateAuthorities{};
};

// Told about each address of a batch once, as its download ends: its index in the
// batch and what came of it.
using PageArrival = std::function<void(size_t index, FetchResult result)>;

// Downloads `addresses` and calls `arrived` once for each of them, in the order the
// downloads end, on the calling thread. Each is asked for in its request form
// (RequestFormOf); one that cannot be asked for at all is told at once, with the reason.
// At most settings.maxTransfers run at a time, and at most settings.maxPerHost to one
// host; each one's time-out counts from its own start, so waiting for a free slot never
// eats into it. Transfers that share the line may all time out together where each alone
// would have come down in time: a transfer that timed out with its page coming in, or
// that was stopped because the batch held too much, is fetched once more after the
// others, settings.retryTransfers at a time. One that never sent any of its page is not,
// so a dead site costs one time-out. The cookie file (settings.cookieFile) is read once,
// when the batch begins: every transfer starts from its cookies and keeps those it
// receives to itself.
// `whileWaiting`, when set, is called about every 50 ms while transfers are under way.
//
// Where `known` holds validators for an address (at its index), the request asks for
// the page only if it changed since (EasyHandle::AskIfChanged); the server's "not
// modified" then arrives as such (FetchResult::notModified), without a page, and is no
// failure. A "not modified" to a request that did not ask so is one.
void FetchPages(const std::vector<std::string>& addresses, const BatchSettings& settings,
                const std::function<void()>& whileWaiting, const PageArrival& arrived,
                const std::vector<PageValidators>& known = {});
