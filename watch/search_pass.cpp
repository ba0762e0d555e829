#include "watch/search_pass.h"

#include "net/page_batch.h"
#include "net/web_page.h"
#include "watch/item_file.h"
#include "watch/line_file.h"
#include "watch/normalise.h"
#include "watch/site_check.h"

namespace {

constexpr long kDownloadTimeoutSeconds = 5;
// Enough for a list of fifty sites to come down in one round, few enough sockets for
// any desktop.
constexpr size_t kMaxTransfers = 64;

std::vector<std::string> ListedSites(const SiteAt& siteAt) {
    std::vector<std::string> addresses;
    for (size_t index = 0;; ++index) {
        std::optional<std::string> address = siteAt(index);
        if (!address) return addresses;
        addresses.push_back(std::move(*address));
    }
}

// Compares one downloaded page with the site's item file and stores the result.
void CheckSite(const std::string& address, std::string page, SearchPassObserver& observer,
               const LineFileContent& stored, const std::string& fileName) {
    LowerAsciiLetters(page);
    if (page.find("</frameset>") != std::string::npos) {
        observer.ReportFrameset(address);
        return;
    }
    WebPage scanner("", kDownloadTimeoutSeconds);
    scanner.SetPage(std::move(page));
    SiteCheckCallbacks callbacks;
    callbacks.beforeItem = [&observer] { observer.ShowSearching(); };
    callbacks.askKeepWatching = [&](const std::string& item) {
        observer.Beep();
        observer.OpenBrowser(address);
        return observer.AskKeepWatching(address, item);
    };
    // A site without an item file is new until a pass has stored its items: a failed
    // first download must not leave an empty file that later reads as "all changed".
    const bool newSite = stored.status == LineFileStatus::missing;
    const std::vector<std::string> newLines = CheckSiteItems(
        stored.lines, [&scanner](std::string& item) { return scanner.NextItem(item); }, newSite,
        callbacks);
    // A page without items (headers only, or a body that is no text) says nothing about
    // the site; storing it would drop every flag the user set.
    if (newLines.empty()) return;
    std::string error;
    if (!WriteLineFileAtomically(fileName, newLines, error)) observer.ReportFileError(error);
}

}  // namespace

std::optional<std::string> DownloadPage(const std::string& address) {
    WebPage page("", kDownloadTimeoutSeconds);
    if (!page.Get(address, false)) return std::nullopt;
    return std::string(page.Page());
}

std::vector<std::optional<std::string>> DownloadPages(const std::vector<std::string>& addresses,
                                                      const std::function<void()>& whileWaiting) {
    return FetchPages(addresses, kDownloadTimeoutSeconds, kMaxTransfers, whileWaiting);
}

std::vector<std::string> RunSearchPass(const SiteAt& siteAt, const PageBatchFetcher& fetchAll,
                                       const PageFetcher& fetchOne, SearchPassObserver& observer) {
    const std::vector<std::string> prefetched = ListedSites(siteAt);
    std::vector<std::optional<std::string>> pages = fetchAll(prefetched);
    std::vector<std::string> failed;
    for (size_t index = 0;; ++index) {
        const std::optional<std::string> address = siteAt(index);
        if (!address) break;
        // No request and no file name can hold a zero byte: both would be cut short at
        // it, and name some other site or file.
        if (address->find('\0') != std::string::npos) {
            failed.push_back(*address);
            continue;
        }
        const std::string fileName = ItemFileName(*address);
        const LineFileContent stored = ReadLineFile(fileName);
        if (stored.status == LineFileStatus::unreadable) observer.ReportFileError(stored.error);

        const bool fetched =
            index < prefetched.size() && index < pages.size() && prefetched[index] == *address;
        std::optional<std::string> page = fetched ? std::move(pages[index]) : fetchOne(*address);
        if (!page) {
            failed.push_back(*address);
            continue;
        }
        CheckSite(*address, std::move(*page), observer, stored, fileName);
    }
    return failed;
}
