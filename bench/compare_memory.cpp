// The most memory that comparing one big page with its item file holds. A child process
// writes a listing page and the item file a first pass stored for it; this process then
// reads both, as a finished download and the pass's file reading leave them, compares
// them and prints its peak resident memory beside the page's size.
//
// Usage: compare_memory [--step-by-step] [--changed] [MIB]     (default: 64 MiB)
//   --step-by-step  the pass's steps one after the other instead of ComparePage
//   --changed       the item file was stored from another page of the same kind
// Goal: a peak of at most twice the page.
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "bench/listing_page.h"
#include "tests/support/reference_compare.h"
#include "watch/large_blocks.h"
#include "watch/line_file.h"
#include "watch/page_compare.h"

namespace {

double Megabytes(double bytes) { return bytes / (1 << 20); }

double PeakBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024.0;  // kilobytes on Linux
}

// In a process of its own, so that making them does not count.
bool WritePageAndFile(size_t bytes, bool changed) {
    const pid_t child = fork();
    if (child == 0) {
        const std::string page = GenerateListingPage(bytes);
        const std::string earlier = changed ? GenerateListingPage(bytes, 7) : page;
        std::ofstream("page.html", std::ios::binary) << page;
        std::ofstream("item.txt", std::ios::binary) << ComparePage(earlier, "", true)->bytes;
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // As the program does at start-up, so that the figures are the program's.
    KeepLargeBlocksApart();
    bool stepByStep = false;
    bool changed = false;
    size_t megabytes = 64;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--step-by-step") == 0) {
            stepByStep = true;
        } else if (std::strcmp(argv[i], "--changed") == 0) {
            changed = true;
        } else {
            megabytes = std::strtoul(argv[i], nullptr, 10);
        }
    }
    std::string dir = (std::filesystem::temp_directory_path() / "compare-memory-XXXXXX");
    if (mkdtemp(dir.data()) == nullptr) return 1;
    std::filesystem::current_path(dir);
    int status = 1;
    if (WritePageAndFile(megabytes << 20, changed)) {
        const double before = PeakBytes();
        FileBytes page = ReadFileBytes("page.html");
        const FileBytes stored = ReadFileBytes("item.txt");
        const size_t pageBytes = page.bytes.size();
        const size_t storedBytes = stored.bytes.size();
        size_t newBytes = 0;
        bool same = false;
        if (stepByStep) {
            const std::optional<SiteCheck> check =
                CompareStepByStep(std::move(page.bytes), stored.bytes, false);
            newBytes = check->bytes.size();
            same = check->bytes == stored.bytes;
        } else {
            const std::optional<SiteCheck> check =
                ComparePage(std::move(page.bytes), stored.bytes, false);
            newBytes = check->bytes.size();
            same = check->bytes == stored.bytes;
        }
        const double peak = PeakBytes();
        std::printf(
            "%s, %s: page %.1f MiB, stored file %.1f MiB, new file %.1f MiB (%s); peak %.1f MiB "
            "= %.2f x the page (%.1f MiB before reading; goal: at most 2 x)\n",
            stepByStep ? "step by step" : "in the page", changed ? "changed" : "unchanged",
            Megabytes(pageBytes), Megabytes(storedBytes), Megabytes(newBytes),
            same ? "same" : "differs", Megabytes(peak), peak / pageBytes, Megabytes(before));
        status = same == changed ? 1 : 0;
    }
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return status;
}
