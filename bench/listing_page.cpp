/*
 * Builds the benchmark page from a seeded std::mt19937, so one seed always yields the same bytes.
 * Each loop appends one product block with random indentation, blank lines, price, stock and words
 * until the page reaches the asked size, then trims it.
 */
#include "bench/listing_page.h"

#include <iterator>
#include <random>

std::string GenerateListingPage(size_t bytes, uint32_t seed) {
    std::mt19937 random(seed);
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
        // Takes 0 to 19 words; zero leaves an empty paragraph.
        for (unsigned w = random() % 20; w > 0; --w) {
            page += words[random() % std::size(words)];
            page += random() % 5 == 0 ? " <i>note</i> " : " ";
        }
        page += "</p>\n" + indent + "</div>\n\t \n";
    }
    // The last block usually overshoots and is cut mid-markup. A size below the head's length
    // leaves only part of the head.
    page.resize(bytes);
    return page;
}
