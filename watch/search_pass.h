// One search pass over the site list: download, compare, alert and store. Everything
// it needs from the desktop comes through the observer.
//
// The pages come down together, and each is compared with its item file as soon as it
// has arrived, so that the pass holds the pages in flight and not the whole list. What
// the user sees, beeps, browser, dialogs and boxes, comes afterwards, site by site in
// list order; so do the writes that depend on an answer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "net/fetch_result.h"
#include "net/page_batch.h"
#include "watch/site_check.h"

class SearchPassObserver {
public:
    virtual ~SearchPassObserver() = default;
    // The pass goes on: called after each of its dialogs and boxes, in which the
    // countdown may have shown instead.
    virtual void ShowSearching() = 0;
    virtual void Beep() = 0;
    virtual void OpenBrowser(const std::string& address) = 0;
    // Shows the site's changes, asks about the first and returns whether its position
    // stays watched.
    virtual bool AskKeepWatching(const std::string& address, const ChangeList& changes) = 0;
    virtual void ReportFrameset(const std::string& address) = 0;
    virtual void ReportFileError(const std::string& message) = 0;
};

struct FailedSite {
    std::string address;
    DownloadFailure failure;

    bool operator==(const FailedSite&) const = default;
};

// Downloads the addresses it is given and tells each result as it arrives.
using PageBatchFetcher =
    std::function<void(const std::vector<std::string>& addresses, const PageArrival& arrived)>;

// Downloads as the program does: 5 seconds a site, up to 64 at a time, the addresses
// exactly as listed; `whileWaiting` is called regularly until the last one is in.
PageBatchFetcher DownloadPages(std::function<void()> whileWaiting);

// One pass over `sites`, the list as it stands when the pass begins. Returns the sites
// whose download failed, in list order, with the reason.
std::vector<FailedSite> RunSearchPass(const std::vector<std::string>& sites,
                                      const PageBatchFetcher& fetch, SearchPassObserver& observer);
