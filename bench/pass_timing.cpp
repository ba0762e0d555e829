// Times whole search passes through the core over the sites listed on standard input,
// one address a line, in a fresh temporary directory, with an observer that answers
// every dialog at once. The first pass stores the item files; the passes after it
// compare, as every hourly pass does. Prints one line per pass ("store SECONDS",
// "compare SECONDS"), then "median SECONDS" of the comparing passes and
// "peak_rss_mb MB", the most memory the process held at any time.
//
// Usage: pass_timing [--runs N] [--sequential | --single] < sites.txt
//   --sequential  downloads one site after the other
//   --single      times one download of the first site alone instead of passes
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "net/web_page.h"
#include "watch/search_pass.h"

namespace {

using Clock = std::chrono::steady_clock;

class CountingObserver : public SearchPassObserver {
public:
    int dialogs = 0;
    int otherAlerts = 0;

    void ShowSearching() override {}
    void Beep() override {}
    void OpenBrowser(const std::string&) override {}
    bool AskKeepWatching(const std::string&, const ChangeList&) override {
        ++dialogs;
        return true;
    }
    void ReportFrameset(const std::string&) override { ++otherAlerts; }
    void ReportFileError(const std::string&) override { ++otherAlerts; }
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

int Runs(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0) return std::max(1, std::atoi(argv[i + 1]));
    }
    return 3;
}

// One pass; reports what it saw on stderr, so a broken setup does not pass unnoticed
// as a fast one.
double TimedPass(const std::vector<std::string>& sites, bool sequential) {
    CountingObserver observer;
    const Clock::time_point start = Clock::now();
    const PageBatchFetcher oneByOne = [](const std::vector<std::string>& addresses,
                                         const PageArrival& arrived) {
        FetchPages(addresses, BatchSettings{5, 1}, {}, arrived);
    };
    const std::vector<FailedSite> failed =
        RunSearchPass(sites, sequential ? oneByOne : DownloadPages({}), observer);
    const double seconds = SecondsSince(start);
    std::fprintf(stderr, "  %zu sites, %zu failed, %d dialogs, %d other alerts\n", sites.size(),
                 failed.size(), observer.dialogs, observer.otherAlerts);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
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

    if (HasFlag(argc, argv, "--single")) {
        for (int run = 0; run < runs; ++run) {
            const Clock::time_point start = Clock::now();
            WebPage page("", 5);
            const bool ok = page.Get(sites.front(), false);
            timings.push_back(SecondsSince(start));
            std::printf("single %.3f%s\n", timings.back(), ok ? "" : " (failed)");
        }
        std::printf("median %.3f\n", Median(timings));
        return 0;
    }

    // Item files go to the working directory, so every run gets an empty one.
    std::string pattern = (std::filesystem::temp_directory_path() / "pass-timing-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("pass_timing: mkdtemp");
        return 1;
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(pattern);
    const bool sequential = HasFlag(argc, argv, "--sequential");
    std::printf("store %.3f\n", TimedPass(sites, sequential));
    for (int run = 0; run < runs; ++run) {
        timings.push_back(TimedPass(sites, sequential));
        std::printf("compare %.3f\n", timings.back());
    }
    std::printf("median %.3f\n", Median(timings));
    std::printf("peak_rss_mb %ld\n", PeakRssMegabytes());
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(pattern);
    return 0;
}
