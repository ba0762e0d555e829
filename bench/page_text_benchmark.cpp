// Taking the text of a 16 MiB answer before it is compared: a page in UTF-8, which is only
// looked through for a zero byte, and the same page in UTF-16 with its byte order mark,
// which is read into UTF-8. Throughput is the answer's bytes per second of process time.
//
// Run: build/bench/page_text_benchmark --benchmark_repetitions=5
//          --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>

#include "bench/listing_page.h"
#include "watch/page_text.h"

namespace {

constexpr size_t kPageBytes = size_t{16} << 20;

// The listing page in UTF-16, little endian, behind its byte order mark: each of its
// bytes (ASCII and a Latin-1 letter) becomes one unit.
std::string InUtf16(const std::string& page) {
    std::string wide = "\xff\xfe";
    wide.reserve(2 + 2 * page.size());
    for (const char c : page) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

void TextOf(benchmark::State& state, const std::string& body) {
    for (auto _ : state) {
        state.PauseTiming();
        // The answer arrives in memory of its own, as a download leaves it.
        std::string answer = body;
        state.ResumeTiming();
        PageText text = PageTextOf(std::move(answer), "text/html");
        benchmark::DoNotOptimize(text.text.data());
        state.PauseTiming();
        if (text.failure || text.text.empty()) state.SkipWithError("no text");
        text = PageText();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}

void BM_Utf8Page(benchmark::State& state) {
    static const std::string page = GenerateListingPage(kPageBytes);
    TextOf(state, page);
}

void BM_Utf16Page(benchmark::State& state) {
    static const std::string page = InUtf16(GenerateListingPage(kPageBytes / 2));
    TextOf(state, page);
}

}  // namespace

BENCHMARK(BM_Utf8Page)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf16Page)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
