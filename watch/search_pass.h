// One search pass over the site list: download, compare, alert and store, site by
// site in list order. Everything it needs from the desktop comes through the observer.
// The pages are downloaded together up front, so the pass waits about as long as its
// slowest site instead of the sum of all of them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class SearchPassObserver {
public:
    virtual ~SearchPassObserver() = default;
    virtual void ShowSearching() = 0;
    virtual void Beep() = 0;
    virtual void OpenBrowser(const std::string& address) = 0;
    // Shows the change and returns whether the item's position stays watched.
    virtual bool AskKeepWatching(const std::string& address, const std::string& item) = 0;
    virtual void ReportFrameset(const std::string& address) = 0;
    virtual void ReportFileError(const std::string& message) = 0;
};

// The page text of an address, or nothing when the download failed.
using PageFetcher = std::function<std::optional<std::string>(const std::string& address)>;

// The pages of several addresses, one entry per address in the same order. It may
// return fewer entries than addresses: the pass downloads the rest one by one.
using PageBatchFetcher = std::function<std::vector<std::optional<std::string>>(
    const std::vector<std::string>& addresses)>;

// The address at a position of the site list, or nothing past its end. It is asked
// anew before every site, since the list may change while a dialog is open.
using SiteAt = std::function<std::optional<std::string>(size_t index)>;

// Downloads with the page client: 5 seconds per site, the address exactly as listed.
std::optional<std::string> DownloadPage(const std::string& address);

// Downloads all addresses at once, each as DownloadPage would; `whileWaiting` is called
// regularly until the last one is in.
std::vector<std::optional<std::string>> DownloadPages(const std::vector<std::string>& addresses,
                                                      const std::function<void()>& whileWaiting);

// Hands the addresses listed at the start to `fetchAll`, then goes through the list in
// order. A site whose address is no longer the one fetched at its position (the list
// changed during a dialog), or lies past what `fetchAll` returned, goes to `fetchOne`.
// Returns the addresses whose download failed, in list order.
std::vector<std::string> RunSearchPass(const SiteAt& siteAt, const PageBatchFetcher& fetchAll,
                                       const PageFetcher& fetchOne, SearchPassObserver& observer);
