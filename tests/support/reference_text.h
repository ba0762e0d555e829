// The text steps of a pass as plain functions over whole strings, for the tests and the
// benchmarks to hold the program's own one-pass versions against.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Lowers 'A' to 'Z' only; every other byte, letters with diacritics included, stays.
void LowerAsciiLetters(std::string& text);
void LowerAsciiLetters(char* text, size_t size);

// Replaces every occurrence of `from`, resuming behind each inserted text, so that
// text just inserted is never examined again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

// The normal form of an item (NormaliseInto), as a string of its own.
std::string NormaliseItem(std::string item);

// Every range of code of the page (see CodeRangeFinder), in page order.
std::vector<std::pair<size_t, size_t>> CodeRanges(std::string_view page);
