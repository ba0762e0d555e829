// Item scanning over whole pages, against the least work any scan must do: finding each
// '>' and the '<' behind it with memchr. The ratio should stay flat as pages grow; a
// scan that erased the front of the text on every item would fall behind quadratically.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>

#include "bench/listing_page.h"
#include "tests/support/page_scanner.h"

namespace {

const std::string& PageOfMegabytes(int megabytes) {
    static std::map<int, std::string> pages;
    auto it = pages.find(megabytes);
    if (it == pages.end()) {
        it = pages.emplace(megabytes, GenerateListingPage(static_cast<size_t>(megabytes) << 20))
                 .first;
    }
    return it->second;
}

void BM_NextItemScan(benchmark::State& state) {
    const std::string& text = PageOfMegabytes(static_cast<int>(state.range(0)));
    PageScanner page;
    std::string item;
    for (auto _ : state) {
        state.PauseTiming();
        page.SetPage(std::string());  // frees the last copy outside the timing
        std::string copy = text;
        state.ResumeTiming();
        page.SetPage(std::move(copy));
        size_t items = 0;
        while (page.NextItem(item)) ++items;
        benchmark::DoNotOptimize(items);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_DelimiterBaseline(benchmark::State& state) {
    const std::string& text = PageOfMegabytes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const char* at = text.data();
        const char* const end = at + text.size();
        char wanted = '>';
        size_t found = 0;
        while (const void* hit = std::memchr(at, wanted, static_cast<size_t>(end - at))) {
            at = static_cast<const char*>(hit) + 1;
            wanted = wanted == '>' ? '<' : '>';
            ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

}  // namespace

BENCHMARK(BM_NextItemScan)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelimiterBaseline)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
