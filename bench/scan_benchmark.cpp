// Item scanning over whole pages, against the least work any scan must do: finding each
// '>' and the '<' behind it with memchr. The ratio should stay flat as pages grow; a
// scan that erased the front of the text on every item would fall behind quadratically.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <random>
#include <string>

#include "net/page_scanner.h"

namespace {

// Listing-style markup: nested tags, attributes, entities, comments, indentation and
// runs of blank lines, with a little text between the tags.
std::string GeneratePage(size_t bytes) {
    std::mt19937 random(20240611);
    const char* const words[] = {"fresh", "offer",  "widget", "delivery", "colour",
                                 "&amp;", "&nbsp;", "size",   "in stock", "\xe4rger"};
    std::string page =
        "<!DOCTYPE html>\n<html><head><title>Shop &amp; more</title></head>\n<body>\n";
    for (unsigned n = 0; page.size() < bytes; ++n) {
        const std::string id = std::to_string(n);
        const std::string indent(random() % 12, ' ');
        page += indent + "<div class=\"product\" id=\"p" + id + "\">\n";
        page += indent + "  <h2><a href=\"/item/" + id + "?ref=list&amp;page=2\" title=\"Item " +
                id + "\">Widget &amp; Gadget " + id + "</a></h2>\n";
        page += std::string(random() % 4, '\n');
        page += indent + "  <table class=\"specs\"><tr><td>Price:</td><td>&nbsp;" +
                std::to_string(random() % 10000) + ",99&nbsp;EUR</td></tr>\n";
        page += indent + "  <tr><td>Stock</td><td><b>" + std::to_string(random() % 50) +
                "</b> left</td></tr></table>\n";
        if (random() % 4 == 0) page += indent + "  <!-- price > updated daily -->\n";
        page += indent + "  <p>";
        for (unsigned w = random() % 20; w > 0; --w) {
            page += words[random() % std::size(words)];
            page += random() % 5 == 0 ? " <i>note</i> " : " ";
        }
        page += "</p>\n" + indent + "</div>\n\t \n";
    }
    page.resize(bytes);
    return page;
}

const std::string& PageOfMegabytes(int megabytes) {
    static std::map<int, std::string> pages;
    auto it = pages.find(megabytes);
    if (it == pages.end()) {
        it = pages.emplace(megabytes, GeneratePage(static_cast<size_t>(megabytes) << 20)).first;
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
