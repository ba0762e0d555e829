// One search pass over the site list: download, compare, alert and store. Everything
// it needs from the desktop comes through the observer.
//
// The pages come down together, and each is compared with its item file as soon as it
// has arrived, on a worker thread while the downloads go on, so that the pass holds the
// pages in flight and not the whole list. What
// the user sees, beeps, browser, dialogs and boxes, comes afterwards, site by site in
// list order, once the pass is over.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "net/fetch_result.h"
#include "net/page_batch.h"
#include "watch/alerts.h"
#include "watch/history_log.h"
#include "watch/site_state.h"

// What a pass reports while it runs, without waiting for anyone.
class SearchPassObserver {
public:
    virtual ~SearchPassObserver() = default;
    virtual void ReportFileError(const std::string& message) = 0;
};

struct PassResult {
    // The sites whose download failed, in list order, with the reason.
    std::vector<FailedSite> failed;
    // What the user is to be told, site by site in list order, and the failures last.
    std::vector<Alert> alerts;
    // What the pass found for each site it checked, in list order.
    std::vector<std::pair<std::string, SiteState>> states;
    // Every site the pass looked at: all it was given but those held by an items window.
    std::vector<std::string> checked;
};

// The history lines of a pass's changes: every changed watched position of every changed
// site, in list order, at `time` (as LocalTimeText gives it). The address is the shown
// one (ShownAddress): history.txt keeps no password.
std::vector<HistoryEntry> HistoryOf(const PassResult& result, const std::string& time);

// Downloads the addresses it is given and tells each result as it arrives. Where
// `known` holds validators for an address (at its index), its request asks for the page
// only if it has changed since (see FetchPages).
using PageBatchFetcher =
    std::function<void(const std::vector<std::string>& addresses,
                       const std::vector<PageValidators>& known, const PageArrival& arrived)>;

// Downloads as the program does: 5 seconds a site, up to 64 at a time, the addresses
// exactly as listed, with the cookies of kCookieFile; `whileWaiting` is called regularly
// until the last one is in.
PageBatchFetcher DownloadPages(std::function<void()> whileWaiting);

// Where a test may make the work on one site's page fail: before the page is compared
// with its item file, and after the new file is staged.
enum class SiteStep { compare, staged };
using SiteStepHook = void (*)(const std::string& address, SiteStep step);
// Set by tests only, before a pass starts; whatever it throws stands for a failure of that
// site's compare or staging (out of memory, a file).
inline SiteStepHook siteStepHook = nullptr;

// Whether a pass is given the whole list, or some of its sites only.
enum class PassScope { wholeList, someSites };

// One pass over `sites`, the list as it stands when the pass begins (or, for
// PassScope::someSites, some of its sites). Every item file is written before the pass
// returns, those of changed sites with their positions still watched; the answers come
// later (ApplyAnswer). Sites whose item file is in `heldFiles` are neither fetched nor
// written; every other site's file under its older name is taken over first
// (TakeOverOldItemFile). A page whose answer holds no readable text fails
// (noReadableText) and leaves its file as it is. Whatever is thrown while one page is
// compared or staged fails that site (notStored) and leaves its file as it was; the pass
// goes on with the others.
//
// A site is asked only for a changed page where the validator file (kValidatorFile)
// vouches for its item file; a "not modified" then leaves the site unchanged without
// comparing or writing anything. The pass leaves in that file the validators of each
// page whose items the site's item file holds once it is over, and keeps those of the
// sites it did not look at, unless a pass over the whole list finds them no longer listed.
PassResult RunSearchPass(const std::vector<std::string>& sites, const PageBatchFetcher& fetch,
                         SearchPassObserver& observer,
                         const std::multiset<std::string>& heldFiles = {},
                         PassScope scope = PassScope::wholeList);
