/*
 * Whole-string versions of the text steps: lowering ASCII eight bytes at a time, replacing all
 * occurrences, normalising an item, and listing code ranges.
 */
#include "tests/support/reference_text.h"

#include <cstdint>
#include <cstring>

#include "net/ascii_case.h"
#include "watch/byte_scan.h"
#include "watch/code_ranges.h"
#include "watch/normalise.h"

namespace {

// The letters 'A' to 'Z' of a word of eight bytes lowered; no byte is looked at alone.
uint64_t LowerWord(uint64_t word) {
    using byte_scan::kLowBits;
    using byte_scan::kOnes;
    const uint64_t low = word & kLowBits;
    const uint64_t fromA = low + kOnes * (0x80 - 'A');      // high bit: at least 'A'
    const uint64_t pastZ = low + kOnes * (0x80 - 'Z' - 1);  // high bit: beyond 'Z'
    // A byte keeps its high bit here only if it lies from 'A' to 'Z' and its own high bit was
    // clear, so bytes of 0x80 and above stay as they are. For example, 'Q' (0x51) gains 0x20 and
    // becomes 'q' (0x71).
    const uint64_t upper = fromA & ~pastZ & ~word & ~kLowBits;
    return word | (upper >> 2);  // 0x80 >> 2 is the bit between 'A' and 'a'
}

}  // namespace

void LowerAsciiLetters(std::string& text) { LowerAsciiLetters(text.data(), text.size()); }

void LowerAsciiLetters(char* text, size_t size) {
    char* const end = text + size;
    // A 13-byte text takes one word of eight bytes here, then its last five bytes one at a time
    // below.
    for (; end - text >= 8; text += 8) {
        uint64_t word;
        std::memcpy(&word, text, sizeof word);
        word = LowerWord(word);
        std::memcpy(text, &word, sizeof word);
    }
    for (; text < end; ++text) *text = LowerAsciiLetter(*text);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern would match everywhere without advancing, so it leaves the text unchanged.
    // For example, "aaa" with "aa" replaced by "b" gives "ba".
    if (from.empty()) return;
    size_t at = text.find(from);
    if (at == std::string::npos) return;
    std::string result;
    result.reserve(text.size());
    size_t done = 0;
    for (; at != std::string::npos; at = text.find(from, done)) {
        result.append(text, done, at - done);
        result.append(to);
        done = at + from.size();
    }
    result.append(text, done, std::string::npos);
    text.swap(result);
}

std::string NormaliseItem(std::string item) {
    // The item serves as both source and destination, and the length NormaliseInto returns becomes
    // its size.
    item.resize(NormaliseInto(item.data(), item.data(), item.size()));
    return item;
}

std::vector<std::pair<size_t, size_t>> CodeRanges(std::string_view page) {
    std::vector<std::pair<size_t, size_t>> ranges;
    CodeRangeFinder finder(page);
    std::pair<size_t, size_t> range;
    for (size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at + 1)) {
        if (finder.OpensAt(at, range)) ranges.push_back(range);
    }
    return ranges;
}
