// A page's blocks lowered and marked, against the rule for each byte: every byte value at
// every place of a block and behind a '<' or "</", whole blocks and the page's last ones.
#include "watch/markup_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "net/ascii_case.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// What marking the block at the front of `page` finds, one byte after the other.
MarkupBlock MarkedByteByByte(std::string_view page) {
    MarkupBlock block;
    auto lowerAt = [page](size_t i) { return i < page.size() ? LowerAsciiLetter(page[i]) : '\0'; };
    for (size_t i = 0; i < std::min(page.size(), kMarkupBlockBytes); ++i) {
        const char c = page[i];
        const uint64_t bit = uint64_t{1} << i;
        if (c == '>') block.tagEnds |= bit;
        if (c == '<') block.tagStarts |= bit;
        if (!IsBlank(c)) block.nonBlank |= bit;
        if (c == '\n' || c == '\r' || c == '&' || c == '\xdc') block.normaliseMarks |= bit;
        const char next = lowerAt(i + 1);
        if (c == '<' &&
            (next == '!' || next == 's' || next == 'n' || (next == '/' && lowerAt(i + 2) == 'f'))) {
            block.notable |= bit;
        }
    }
    return block;
}

// Marks every block of `page` in order, as the compare does, and holds each against the
// rule: the marks, the '<' that must be looked at closer (a few more may be), and the
// bytes lowered in the block and nowhere else.
void ExpectMarkedAsByteByByte(const std::string& page) {
    std::string lowered = page;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), LowerAsciiLetter);
    std::string text = page;
    for (size_t base = 0; base < page.size(); base += kMarkupBlockBytes) {
        auto what = [&] { return testing::PrintToString(page) + " at " + std::to_string(base); };
        const MarkupBlock expected = MarkedByteByByte(std::string_view(page).substr(base));
        const MarkupBlock marked = LowerAndMarkBlock(text.data() + base, page.size() - base);
        ASSERT_EQ(marked.tagEnds, expected.tagEnds) << what();
        ASSERT_EQ(marked.tagStarts, expected.tagStarts) << what();
        ASSERT_EQ(marked.nonBlank, expected.nonBlank) << what();
        ASSERT_EQ(marked.normaliseMarks, expected.normaliseMarks) << what();
        ASSERT_EQ(expected.notable & ~marked.notable, 0u) << what() << ": a '<' left out";
        ASSERT_EQ(marked.notable & ~marked.tagStarts, 0u) << what() << ": not a '<'";
        const size_t done = std::min(page.size(), base + kMarkupBlockBytes);
        ASSERT_EQ(text.substr(0, done), lowered.substr(0, done)) << what();
        ASSERT_EQ(text.substr(done), page.substr(done)) << what() << ": lowered past the block";
    }
}

}  // namespace

TEST(LowerAndMarkBlock, EveryByteValueAtEveryPlaceAndBehindATagStart) {
    // A page of 130 bytes is a whole block with bytes behind it, one with just the two
    // it reads and a last one of two bytes; 64 and 37 bytes are last blocks that end
    // early. Each byte is met in every step of the marking and in the page's last bytes.
    for (size_t size : {size_t{37}, size_t{64}, size_t{130}}) {
        for (const std::string before : {"", "<", "</"}) {
            for (size_t at = before.size(); at < std::min<size_t>(size, 68); ++at) {
                for (int value = 0; value < 256; ++value) {
                    std::string page(size, 'x');
                    page.replace(at - before.size(), before.size(), before);
                    page[at] = static_cast<char>(value);
                    ExpectMarkedAsByteByByte(page);
                }
            }
        }
    }
}

TEST(LowerAndMarkBlock, PagesOfTagsTextAndBlanksAgreeWithTheRule) {
    // Mostly the bytes that are marked or that look like them, now and then any byte.
    const std::string alphabet = "<>/!&\xdc sSnNfF \t\n\v\f\r\x01\x0f\x21\x2f aAzZ@[`{\x8a\xbc\xa0";
    std::mt19937 random(6502);
    for (int i = 0; i < 20000; ++i) {
        std::string page(random() % 300, ' ');
        for (char& c : page) {
            c = random() % 8 == 0 ? static_cast<char>(random())
                                  : alphabet[random() % alphabet.size()];
        }
        ExpectMarkedAsByteByByte(page);
    }
}
