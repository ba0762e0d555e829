// Comparing a downloaded page with its item file, as a pass does once the page is in:
// lowering it, looking for a frameset, finding its code, scanning it into items,
// normalising them and checking them against the stored lines. Two 16 MiB pages: one
// unchanged since its file was stored, one whose every few items changed. Throughput is
// the page's bytes per second of the process's time (on a shared machine the wall
// clock counts other programs too).
//
// Run: build/bench/compare_benchmark --benchmark_repetitions=5
//          --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "bench/listing_page.h"
#include "tests/support/reference_compare.h"
#include "watch/page_compare.h"
#include "watch/site_check.h"

namespace {

constexpr size_t kPageBytes = size_t{16} << 20;

struct Fixture {
    std::string page;
    std::string stored;
};

using Compare = std::optional<SiteCheck> (*)(std::string page, std::string_view stored,
                                             bool newSite);

// The benchmarks' pages hold no frameset: a comparison always comes of them.
SiteCheck Compared(Compare compare, std::string page, std::string_view stored, bool newSite) {
    std::optional<SiteCheck> check = compare(std::move(page), stored, newSite);
    if (!check) std::abort();
    return std::move(*check);
}

// The page, and its item file as the first pass over the page with `storedSeed` left it.
const Fixture& PageWithFile(uint32_t storedSeed) {
    static std::string page = GenerateListingPage(kPageBytes);
    static std::map<uint32_t, Fixture> fixtures;
    auto it = fixtures.find(storedSeed);
    if (it == fixtures.end()) {
        const std::string earlier = GenerateListingPage(kPageBytes, storedSeed);
        it = fixtures
                 .emplace(storedSeed,
                          Fixture{page, Compared(CompareStepByStep, earlier, "", true).bytes})
                 .first;
    }
    return it->second;
}

void CompareWith(benchmark::State& state, Compare compare, uint32_t storedSeed,
                 bool expectChanges) {
    const Fixture& fixture = PageWithFile(storedSeed);
    for (auto _ : state) {
        state.PauseTiming();
        // The page arrives in memory of its own, as a download leaves it.
        std::string page = fixture.page;
        state.ResumeTiming();
        SiteCheck check = Compared(compare, std::move(page), fixture.stored, false);
        const bool same = check.bytes == fixture.stored;
        benchmark::DoNotOptimize(same);
        state.PauseTiming();
        if (same == expectChanges || check.changes.empty() != !expectChanges) {
            state.SkipWithError("the comparison found what it should not");
        }
        check = SiteCheck();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kPageBytes));
}

// The pass's steps one after the other: the scanner copies each item out of the page,
// and the new file and the list of stored lines are memory of their own.
void BM_StepByStepUnchangedPage(benchmark::State& state) {
    CompareWith(state, CompareStepByStep, 20240611, false);
}
void BM_StepByStepChangedPage(benchmark::State& state) {
    CompareWith(state, CompareStepByStep, 7, true);
}
// All in one, in the page's own memory.
void BM_InPageUnchangedPage(benchmark::State& state) {
    CompareWith(state, ComparePage, 20240611, false);
}
void BM_InPageChangedPage(benchmark::State& state) { CompareWith(state, ComparePage, 7, true); }

}  // namespace

BENCHMARK(BM_StepByStepUnchangedPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepByStepChangedPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InPageUnchangedPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InPageChangedPage)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
