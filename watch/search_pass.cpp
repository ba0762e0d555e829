#include "watch/search_pass.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "watch/compare_worker.h"
#include "watch/data_files.h"
#include "watch/durable_write.h"
#include "watch/item_file.h"
#include "watch/line_file.h"
#include "watch/page_compare.h"
#include "watch/page_text.h"
#include "watch/shown_address.h"
#include "watch/validator_file.h"

namespace {

// Pages that came down faster than they are compared wait for the worker up to this
// much; past it the downloads hold their pages a moment, within the batch's budget.
constexpr size_t kWaitingPageBytes = size_t{256} << 20;

// What became of one site, from the moment its page arrived until the pass ends.
struct SiteProgress {
    std::string fileName;
    bool held = false;
    std::optional<DownloadFailure> failure;
    std::string contentType;  // of the answer, set before the page is handed on
    bool frameset = false;
    std::string readError;
    std::string writeError;
    ChangeList changes;
    bool newSite = false;
    size_t items = 0;  // stored for the site, when it compared
    // The item file holds the page's items: it already did, or they are staged for it.
    bool itemsStored = false;
    bool staged = false;  // the new file is staged, in the writes it was examined with
    // A site that shares its item file with one listed before it is looked at only after
    // that one's file is written, as if the sites came one by one.
    bool sharesFile = false;
    // Another site of the pass has the same item file, before or after this one.
    bool fileShared = false;
    std::optional<std::string> heldPage;
    // The entry of the validator file that the site's request was sent with.
    const KnownPage* asked = nullptr;
    // The server answered "not modified" for the page that entry vouches for.
    bool notModified = false;
    // What the server gave with the page that came.
    std::optional<KnownPage> received;
};

class Pass {
public:
    Pass(const std::vector<std::string>& sites, SearchPassObserver& observer)
        : m_sites(sites), m_observer(observer), m_outcomes(sites.size()) {}

    PassResult Run(const PageBatchFetcher& fetch, const std::multiset<std::string>& heldFiles,
                   PassScope scope) {
        std::vector<size_t> fetched;
        std::vector<std::string> addresses;
        std::map<std::string, size_t> sitesOfFile;
        for (size_t i = 0; i < m_sites.size(); ++i) {
            // No request and no file name can hold a zero byte: both would be cut short
            // at it, and name some other site or file.
            if (m_sites[i].find('\0') != std::string::npos) {
                m_outcomes[i].failure = DownloadFailure{DownloadFailure::Reason::zeroByte, 0, {}};
                continue;
            }
            SiteProgress& outcome = m_outcomes[i];
            outcome.fileName = ItemFileName(m_sites[i]);
            // The user is setting this file's flags in its items window; the site is
            // checked once the window has written them.
            if (heldFiles.count(outcome.fileName) != 0) {
                outcome.held = true;
                continue;
            }
            // Before any page is compared: the file of a site is renamed on this thread
            // alone, and the sites that now share it are found below.
            std::string error;
            if (!TakeOverOldItemFile(m_sites[i], error)) m_observer.ReportFileError(error);
            fetched.push_back(i);
            addresses.push_back(m_sites[i]);
            outcome.sharesFile = sitesOfFile[outcome.fileName]++ > 0;
        }
        const std::vector<PageValidators> known = ValidatorsToAsk(fetched, sitesOfFile);
        PendingWrites writes;
        {
            CompareWorker worker(
                [&](size_t site, std::string page) {
                    Examine(site, std::move(page), m_outcomes[site], writes);
                },
                kWaitingPageBytes);
            fetch(addresses, known, [&](size_t index, FetchResult result) {
                Arrived(fetched.at(index), std::move(result), worker, true);
            });
            FetchAgainInFull(fetch, worker);
            worker.Finish();
        }
        // No entry may vouch for a file that is being replaced, whatever stops the pass
        // in between: the pages that vouch for the new files are stored once they are.
        StoreValidators(ValidatorsBeforeCommit(), true);
        CommitWrites(writes);
        ExamineSharedFiles();
        StoreValidators(ValidatorsAfter(scope), false);
        return Report();
    }

private:
    // What each fetched site is asked with: the validators of its entry, where the item
    // file the entry vouches for is there to be read, and is no other site's as well:
    // after the one site's page has been stored in it, the other's "not modified" would
    // say nothing about what it holds. Every other site is downloaded in full.
    std::vector<PageValidators> ValidatorsToAsk(const std::vector<size_t>& fetched,
                                                const std::map<std::string, size_t>& sitesOfFile) {
        m_known = ReadValidatorFile(kValidatorFile);
        m_validatorsOnDisk = m_known;
        std::vector<PageValidators> known;
        known.reserve(fetched.size());
        for (const size_t site : fetched) {
            SiteProgress& outcome = m_outcomes[site];
            outcome.fileShared = sitesOfFile.at(outcome.fileName) > 1;
            const auto entry = m_known.find(AddressKey(m_sites[site]));
            if (entry != m_known.end() && !outcome.fileShared && IsReadableFile(outcome.fileName)) {
                outcome.asked = &entry->second;
            }
            known.push_back(outcome.asked ? outcome.asked->validators : PageValidators{});
        }
        return known;
    }

    // On the thread that drives the downloads; once a site is handed on, only the
    // thread that compares it touches its outcome until the worker has finished.
    void Arrived(size_t site, FetchResult result, CompareWorker& worker, bool askedIfChanged) {
        SiteProgress& outcome = m_outcomes[site];
        if (result.notModified && !askedIfChanged) {
            result.failure = DownloadFailure{DownloadFailure::Reason::strayNotModified, 0, {}};
        }
        if (result.failure) {
            outcome.failure = std::move(result.failure);
            return;
        }
        if (result.notModified) {
            // Validators name a version of the page they came with, and of no other: a
            // redirect that now ends elsewhere may meet a page that happens to carry the
            // same ones (nginx makes its ETags of a file's time and size). That page is
            // fetched once more, in full.
            if (outcome.asked != nullptr &&
                AddressKey(result.finalAddress) == outcome.asked->finalAddressKey) {
                outcome.notModified = true;
            } else {
                m_fetchAgain.push_back(site);
            }
            return;
        }
        if (!result.validators.empty()) {
            outcome.received = KnownPage{AddressKey(result.finalAddress), result.validators};
        }
        outcome.contentType = std::move(result.contentType);
        if (outcome.sharesFile) {
            outcome.heldPage = std::move(result.page);
            return;
        }
        worker.Hand(site, std::move(result.page));
    }

    void FetchAgainInFull(const PageBatchFetcher& fetch, CompareWorker& worker) {
        if (m_fetchAgain.empty()) return;
        const std::vector<size_t> sites = std::move(m_fetchAgain);
        std::vector<std::string> addresses;
        for (const size_t site : sites) addresses.push_back(m_sites[site]);
        fetch(addresses, {}, [&](size_t index, FetchResult result) {
            Arrived(sites.at(index), std::move(result), worker, false);
        });
    }

    // Takes the answer's text, compares it with the site's item file and stages the file
    // to store, changed positions still watched: the user's answer is applied to it
    // later. It runs on the compare worker, and at the end of the downloads on their
    // thread as well, and touches only this site's outcome and what m_shared guards.
    void Examine(size_t site, std::string body, SiteProgress& outcome, PendingWrites& writes) {
        try {
            CompareAndStage(site, std::move(body), outcome, writes);
        } catch (...) {
            // One page too big for the memory left, or a file the system fails on, is that
            // site's failure alone: its file stays as it was, and the other sites go on.
            NotStored(site, outcome, writes);
        }
    }

    void NotStored(size_t site, SiteProgress& outcome, PendingWrites& writes) {
        {
            std::lock_guard<std::mutex> lock(m_shared);
            if (outcome.staged) writes.Unstage(outcome.fileName);
            const auto staged = m_staged.find(outcome.fileName);
            if (staged != m_staged.end() && staged->second == site) m_staged.erase(staged);
        }
        outcome.staged = false;
        outcome.failure = DownloadFailure{DownloadFailure::Reason::notStored, 0, {}};
        outcome.changes = {};
        outcome.itemsStored = false;
        outcome.frameset = false;
        outcome.readError.clear();
        outcome.writeError.clear();
    }

    void CompareAndStage(size_t site, std::string body, SiteProgress& outcome,
                         PendingWrites& writes) {
        PageText page = PageTextOf(std::move(body), outcome.contentType);
        if (page.failure) {
            outcome.failure = DownloadFailure{*page.failure, 0, {}};
            return;
        }
        FileBytes stored = ReadFileBytes(outcome.fileName, TakeStoredBuffer());
        CompareWithFile(site, std::move(page), stored, outcome, writes);
        GiveBackStoredBuffer(std::move(stored.bytes));
    }

    // The next site's file is read into the memory of an earlier one: big files would
    // otherwise each be mapped afresh, a page fault every few kilobytes.
    std::string TakeStoredBuffer() {
        std::lock_guard<std::mutex> lock(m_shared);
        if (m_storedBuffers.empty()) return {};
        std::string buffer = std::move(m_storedBuffers.back());
        m_storedBuffers.pop_back();
        return buffer;
    }

    void GiveBackStoredBuffer(std::string buffer) {
        std::lock_guard<std::mutex> lock(m_shared);
        m_storedBuffers.push_back(std::move(buffer));
    }

    void CompareWithFile(size_t site, PageText page, const FileBytes& stored, SiteProgress& outcome,
                         PendingWrites& writes) {
        const std::string& fileName = outcome.fileName;
        // A file that cannot be read holds the user's flags all the same: comparing
        // with nothing would raise an alarm for the first item, and storing the page
        // would throw the flags away. It is told and left as it is.
        if (stored.status == LineFileStatus::unreadable) {
            outcome.readError = stored.error;
            return;
        }
        // A site without an item file is new until a pass has stored its items: a
        // failed first download must not leave an empty file that later reads as
        // "all changed".
        const bool newSite = stored.status == LineFileStatus::missing;
        if (siteStepHook != nullptr) siteStepHook(m_sites[site], SiteStep::compare);
        std::optional<SiteCheck> compared =
            ComparePage(std::move(page.text), stored.bytes, newSite);
        if (!compared) {
            outcome.frameset = true;
            return;
        }
        SiteCheck& check = *compared;
        // Text that a zero cut short before its first item was never text to read: a page
        // that stayed "unchanged" for ever would hide every change on it.
        if (check.items == 0 && page.endedAtZero) {
            outcome.failure = DownloadFailure{DownloadFailure::Reason::noReadableText, 0, {}};
            return;
        }
        outcome.newSite = newSite;
        outcome.items = check.items;
        // A page without items (headers only, or a body that is no text) says nothing
        // about the site; storing it would drop every flag the user set.
        if (check.bytes.empty()) return;
        outcome.changes = std::move(check.changes);
        // Most hourly passes change nothing: a file that would stay as it is is not
        // written at all.
        if (stored.status == LineFileStatus::ok && check.bytes == stored.bytes) {
            outcome.itemsStored = true;
            return;
        }
        std::lock_guard<std::mutex> lock(m_shared);
        if (!writes.Stage(fileName, check.bytes, outcome.writeError)) return;
        m_staged.emplace(fileName, site);
        outcome.itemsStored = true;
        outcome.staged = true;
        if (siteStepHook != nullptr) siteStepHook(m_sites[site], SiteStep::staged);
    }

    void CommitWrites(PendingWrites& writes) {
        for (const PendingWrites::Failure& failure : writes.Commit()) {
            m_outcomes[m_staged.at(failure.path)].writeError = failure.message;
        }
    }

    void ExamineSharedFiles() {
        for (size_t site = 0; site < m_sites.size(); ++site) {
            SiteProgress& outcome = m_outcomes[site];
            if (!outcome.heldPage) continue;
            PendingWrites writes;
            Examine(site, std::move(*outcome.heldPage), outcome, writes);
            outcome.heldPage.reset();
            for (const PendingWrites::Failure& failure : writes.Commit()) {
                outcome.writeError = failure.message;
            }
        }
    }

    // The validator file as it stands, less the entries of the sites whose item files the
    // pass is about to replace.
    KnownPages ValidatorsBeforeCommit() const {
        KnownPages pages = m_known;
        for (size_t site = 0; site < m_sites.size(); ++site) {
            const SiteProgress& outcome = m_outcomes[site];
            if (outcome.fileShared || m_staged.count(outcome.fileName) != 0) {
                pages.erase(AddressKey(m_sites[site]));
            }
        }
        return pages;
    }

    // For each site the pass looked at: the validators of the page whose items are now
    // in its file; or, where the pass left the file as it was (a "not modified", a failed
    // download, a page of frames or without items, a write that failed), the entry its
    // request was sent with; or none. A file that could not be read, or that another site
    // shares, is vouched for by none. The sites the pass did not look at keep theirs, if
    // they are still listed.
    KnownPages ValidatorsAfter(PassScope scope) const {
        KnownPages pages;
        if (scope == PassScope::someSites) pages = m_known;
        for (size_t site = 0; site < m_sites.size(); ++site) {
            const SiteProgress& outcome = m_outcomes[site];
            const std::string key = AddressKey(m_sites[site]);
            if (outcome.held) {
                const auto entry = m_known.find(key);
                if (entry != m_known.end()) pages.insert(*entry);
            } else if (outcome.fileShared) {
                pages.erase(key);
            } else if (outcome.itemsStored && outcome.writeError.empty()) {
                if (outcome.received) {
                    pages[key] = *outcome.received;
                } else {
                    pages.erase(key);
                }
            } else if (outcome.asked != nullptr && outcome.readError.empty()) {
                pages[key] = *outcome.asked;
            } else {
                pages.erase(key);
            }
        }
        return pages;
    }

    // Replaces the validator file with `pages`, unless it holds them already. Should
    // that fail before item files are replaced, the file goes: left as it was, it would
    // vouch for their old items.
    void StoreValidators(const KnownPages& pages, bool beforeCommit) {
        if (pages == m_validatorsOnDisk) return;
        std::string error;
        if (WriteFileAtomically(kValidatorFile, ValidatorFileBytes(pages), error)) {
            m_validatorsOnDisk = pages;
            return;
        }
        struct stat info;
        if (beforeCommit && ::lstat(kValidatorFile, &info) == 0 && S_ISREG(info.st_mode) &&
            ::unlink(kValidatorFile) == 0) {
            m_validatorsOnDisk.clear();
        }
        m_observer.ReportFileError(error);
    }

    PassResult Report() {
        PassResult result;
        const auto checked = std::chrono::system_clock::now();
        for (size_t site = 0; site < m_sites.size(); ++site) {
            SiteProgress& outcome = m_outcomes[site];
            const std::string& address = m_sites[site];
            if (outcome.held) continue;
            result.checked.push_back(address);
            if (outcome.failure) {
                result.failed.push_back({address, *outcome.failure});
                result.states.push_back(
                    {address, SiteState{checked, SiteOutcome::failed, 0, *outcome.failure}});
                continue;
            }
            // A page of frames says nothing about the site's items: its state stays.
            if (!outcome.frameset) result.states.push_back({address, StateOf(outcome, checked)});
            if (!outcome.readError.empty()) m_observer.ReportFileError(outcome.readError);
            if (!outcome.writeError.empty()) m_observer.ReportFileError(outcome.writeError);
            if (outcome.frameset) result.alerts.push_back(FramesetAlert{address});
            if (!outcome.changes.empty()) {
                result.alerts.push_back(ChangeAlert{address, outcome.fileName,
                                                    std::move(outcome.changes),
                                                    outcome.writeError.empty()});
            }
        }
        if (!result.failed.empty()) result.alerts.push_back(FailureAlert{result.failed});
        return result;
    }

    static SiteState StateOf(const SiteProgress& outcome,
                             std::chrono::system_clock::time_point checked) {
        if (!outcome.changes.empty()) {
            return {checked,
                    SiteOutcome::changed,
                    outcome.changes.listed.size() + outcome.changes.unlisted,
                    {}};
        }
        if (outcome.newSite && outcome.items > 0) {
            return {checked, SiteOutcome::newSite, outcome.items, {}};
        }
        return {checked, SiteOutcome::unchanged, 0, {}};
    }

    const std::vector<std::string>& m_sites;
    SearchPassObserver& m_observer;
    std::vector<SiteProgress> m_outcomes;
    // Between the threads that compare: the files staged (here and in the pass's
    // PendingWrites) and the memory of files read.
    std::mutex m_shared;
    std::map<std::string, size_t> m_staged;
    std::vector<std::string> m_storedBuffers;
    // The validator file as the pass found it, and as it stands now.
    KnownPages m_known;
    KnownPages m_validatorsOnDisk;
    // Sites whose "not modified" came from another address than their validators.
    std::vector<size_t> m_fetchAgain;
};

}  // namespace

PageBatchFetcher DownloadPages(std::function<void()> whileWaiting) {
    return [whileWaiting = std::move(whileWaiting)](const std::vector<std::string>& addresses,
                                                    const std::vector<PageValidators>& known,
                                                    const PageArrival& arrived) {
        BatchSettings settings;
        settings.cookieFile = kCookieFile;
        FetchPages(addresses, settings, whileWaiting, arrived, known);
    };
}

PassResult RunSearchPass(const std::vector<std::string>& sites, const PageBatchFetcher& fetch,
                         SearchPassObserver& observer, const std::multiset<std::string>& heldFiles,
                         PassScope scope) {
    return Pass(sites, observer).Run(fetch, heldFiles, scope);
}

std::vector<HistoryEntry> HistoryOf(const PassResult& result, const std::string& time) {
    std::vector<HistoryEntry> entries;
    for (const Alert& alert : result.alerts) {
        const auto* change = std::get_if<ChangeAlert>(&alert);
        if (!change) continue;
        for (const ItemChange& item : change->changes.listed) {
            entries.push_back(
                {time, ShownAddress(change->address), item.position + 1, item.before, item.now});
        }
    }
    return entries;
}
