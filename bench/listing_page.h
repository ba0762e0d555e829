// A generated shop listing, the page the scanning and comparing benchmarks work on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Listing-style markup of exactly `bytes` bytes: nested tags, attributes, entities,
// comments, indentation and runs of blank lines, with a little text between the tags.
// Another `seed` gives the same kind of page with other numbers and words: every few
// items differ from the first page's at the same position.
std::string GenerateListingPage(size_t bytes, uint32_t seed = 20240611);
