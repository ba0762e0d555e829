// Times whole search passes through the core over the sites listed on standard input,
// one address a line, in a fresh temporary directory, with an observer that answers
// every dialog at once. The first pass stores the item files; the passes after it
// compare, as every hourly pass does. Prints one line per pass ("store SECONDS",
// "compare SECONDS"), then "median SECONDS" of the comparing passes and
// "peak_rss_mb MB", the most memory the process held at any time. On standard error,
// each pass tells how many sites failed (and why, for the first few), how many dialogs
// and other alerts it raised and how many item files it wrote.
//
// Usage: pass_timing [--runs N] [--dir DIR]
//                    [--sequential | --single | --fetch-only | --beside-fetch] < sites.txt
//   --runs N      comparing passes after the first (default 3; 0 for the first alone)
//   --dir DIR     keeps the item files in DIR (made when missing) instead of a fresh
//                 temporary directory, so that a later run passes over what this one
//                 stored: its first pass then finds them and compares
//   --sequential  downloads one site after the other
//   --single      times one download of the first site alone instead of passes
//   --fetch-only  times downloads of all sites as a pass makes them, each page dropped
//                 as it arrives: what the downloads cost without the comparing
//   --beside-fetch  after the first pass, N rounds of one comparing pass and the same
//                 downloads alone (in turns, which goes first), each round printed as
//                 "round PASS_SECONDS FETCH_SECONDS RATIO"; then "median_ratio",
//                 "min_ratio" and "max_ratio" of the rounds
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "net/page_batch.h"
#include "watch/data_files.h"
#include "watch/large_blocks.h"
#include "watch/search_pass.h"

namespace {

using Clock = std::chrono::steady_clock;

class CountingObserver : public SearchPassObserver {
public:
    int fileErrors = 0;

    void ReportFileError(const std::string&) override { ++fileErrors; }
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

long PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;  // kilobytes on Linux
}

bool HasFlag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0) return true;
    }
    return false;
}

const char* Option(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    }
    return nullptr;
}

int Runs(int argc, char** argv) {
    const char* runs = Option(argc, argv, "--runs");
    return runs == nullptr ? 3 : std::max(0, std::atoi(runs));
}

// What tells one version of a file from another: a replaced file is a new inode, and a
// file rewritten in place has a new modification time.
using FileVersions = std::map<std::string, std::tuple<ino_t, long, long>>;

FileVersions FilesInWorkingDirectory() {
    FileVersions versions;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        struct stat info {};
        if (stat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        versions[entry.path().filename()] = {info.st_ino, info.st_mtim.tv_sec,
                                             info.st_mtim.tv_nsec};
    }
    return versions;
}

int FilesWritten(const FileVersions& before, const FileVersions& after) {
    int written = 0;
    for (const auto& [name, version] : after) {
        const auto old = before.find(name);
        if (old == before.end() || old->second != version) ++written;
    }
    return written;
}

const char* ReasonName(DownloadFailure::Reason reason) {
    switch (reason) {
        case DownloadFailure::Reason::badAddress:
            return "bad address";
        case DownloadFailure::Reason::hostNotFound:
            return "host not found";
        case DownloadFailure::Reason::refused:
            return "refused";
        case DownloadFailure::Reason::timedOut:
            return "timed out";
        case DownloadFailure::Reason::serverError:
            return "server error";
        case DownloadFailure::Reason::clientError:
            return "refused by the server";
        case DownloadFailure::Reason::tooLarge:
            return "too large";
        case DownloadFailure::Reason::tooManyRedirects:
            return "too many redirects";
        case DownloadFailure::Reason::redirectNotWeb:
            return "redirect not to the web";
        default:
            return "another reason";
    }
}

// One pass; reports what it saw on stderr, so a broken setup does not pass unnoticed
// as a fast one.
double TimedPass(const std::vector<std::string>& sites, bool sequential) {
    CountingObserver observer;
    const FileVersions before = FilesInWorkingDirectory();
    const Clock::time_point start = Clock::now();
    const PageBatchFetcher oneByOne = [](const std::vector<std::string>& addresses,
                                         const std::vector<PageValidators>& known,
                                         const PageArrival& arrived) {
        BatchSettings settings{kDownloadTimeoutSeconds, 1};
        settings.cookieFile = kCookieFile;
        FetchPages(addresses, settings, {}, arrived, known);
    };
    const PassResult result =
        RunSearchPass(sites, sequential ? oneByOne : DownloadPages({}), observer);
    const double seconds = SecondsSince(start);
    const std::vector<FailedSite>& failed = result.failed;
    const auto dialogs =
        std::count_if(result.alerts.begin(), result.alerts.end(),
                      [](const Alert& a) { return std::holds_alternative<ChangeAlert>(a); });
    std::fprintf(stderr, "  %zu sites, %zu failed, %d dialogs, %d other alerts, %d files written\n",
                 sites.size(), failed.size(), static_cast<int>(dialogs),
                 static_cast<int>(result.alerts.size() - dialogs) + observer.fileErrors,
                 FilesWritten(before, FilesInWorkingDirectory()));
    for (size_t i = 0; i < failed.size() && i < 3; ++i) {
        std::fprintf(stderr, "    failed: %s (%s, reason %d, %ld)\n", failed[i].address.c_str(),
                     ReasonName(failed[i].failure.reason),
                     static_cast<int>(failed[i].failure.reason), failed[i].failure.status);
    }
    return seconds;
}

// The downloads of a pass alone, each page dropped as it arrives.
double TimedFetch(const std::vector<std::string>& sites) {
    size_t failed = 0;
    const Clock::time_point start = Clock::now();
    DownloadPages({})(sites, {}, [&failed](size_t, FetchResult result) {
        if (result.failure) ++failed;
    });
    const double seconds = SecondsSince(start);
    std::fprintf(stderr, "  %zu sites, %zu failed (downloads alone)\n", sites.size(), failed);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    // As the program does at start-up, so that the memory figures are the program's.
    KeepLargeBlocksApart();
    std::vector<std::string> sites;
    for (std::string line; std::getline(std::cin, line);) {
        if (!line.empty()) sites.push_back(line);
    }
    if (sites.empty()) {
        std::fprintf(stderr, "pass_timing: no sites on standard input\n");
        return 1;
    }
    const int runs = Runs(argc, argv);
    std::vector<double> timings;

    if (HasFlag(argc, argv, "--fetch-only")) {
        for (int run = 0; run < std::max(runs, 1); ++run) {
            timings.push_back(TimedFetch(sites));
            std::printf("fetch %.3f\n", timings.back());
        }
        std::printf("median %.3f\n", Median(timings));
        std::printf("peak_rss_mb %ld\n", PeakRssMegabytes());
        return 0;
    }

    if (HasFlag(argc, argv, "--single")) {
        for (int run = 0; run < std::max(runs, 1); ++run) {
            const Clock::time_point start = Clock::now();
            bool ok = false;
            FetchPages({sites.front()}, BatchSettings{}, {},
                       [&ok](size_t, FetchResult result) { ok = result.ok(); });
            timings.push_back(SecondsSince(start));
            std::printf("single %.3f%s\n", timings.back(), ok ? "" : " (failed)");
        }
        std::printf("median %.3f\n", Median(timings));
        return 0;
    }

    // Item files go to the working directory, so every run gets an empty one unless it
    // is told to go on from an earlier one.
    const char* kept = Option(argc, argv, "--dir");
    std::string pattern = (std::filesystem::temp_directory_path() / "pass-timing-XXXXXX");
    if (kept != nullptr) {
        pattern = kept;
        std::filesystem::create_directories(pattern);
    } else if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("pass_timing: mkdtemp");
        return 1;
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(pattern);
    const bool sequential = HasFlag(argc, argv, "--sequential");
    std::printf("store %.3f\n", TimedPass(sites, sequential));
    if (HasFlag(argc, argv, "--beside-fetch")) {
        std::vector<double> ratios;
        for (int run = 0; run < runs; ++run) {
            double pass = 0;
            double fetch = 0;
            // Taking turns at going first spreads whatever the machine does meanwhile.
            if (run % 2 == 0) pass = TimedPass(sites, sequential);
            fetch = TimedFetch(sites);
            if (run % 2 == 1) pass = TimedPass(sites, sequential);
            ratios.push_back(pass / fetch);
            std::printf("round %.3f %.3f %.3f\n", pass, fetch, ratios.back());
        }
        if (!ratios.empty()) {
            std::printf("median_ratio %.3f\nmin_ratio %.3f\nmax_ratio %.3f\n", Median(ratios),
                        *std::min_element(ratios.begin(), ratios.end()),
                        *std::max_element(ratios.begin(), ratios.end()));
        }
        std::printf("peak_rss_mb %ld\n", PeakRssMegabytes());
        std::filesystem::current_path(previous);
        if (kept == nullptr) std::filesystem::remove_all(pattern);
        return 0;
    }
    for (int run = 0; run < runs; ++run) {
        timings.push_back(TimedPass(sites, sequential));
        std::printf("compare %.3f\n", timings.back());
    }
    if (!timings.empty()) std::printf("median %.3f\n", Median(timings));
    std::printf("peak_rss_mb %ld\n", PeakRssMegabytes());
    std::filesystem::current_path(previous);
    if (kept == nullptr) std::filesystem::remove_all(pattern);
    return 0;
}
