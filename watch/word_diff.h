// Which words of an item's text before and now differ, so that a window can make them
// stand out. Words are runs of anything but blanks; the blanks between them count as
// words of their own, so that the texts come back whole.
#pragma once

#include <string_view>
#include <vector>

// A stretch of one of the two texts, and whether it differs from the other text.
struct MarkedPiece {
    std::string_view text;
    bool changed = false;

    bool operator==(const MarkedPiece&) const = default;
};

// Each text cut into pieces that alternate between unchanged and changed; together
// they give the text back byte for byte. The blanks between two changed words join
// them into one changed piece. The views point into the texts passed in.
struct WordChanges {
    std::vector<MarkedPiece> before;
    std::vector<MarkedPiece> now;
};

// The diff's time grows with the product of the words it compares. Where the stretches
// that differ, between what both texts begin and end with, hold more pairs of words than
// this, those stretches are marked as a whole: texts that different gain little from a
// finer mark, and a window showing many of them must not wait for it.
inline constexpr size_t kMaxComparedPairs = 10000;

// The smallest set of words taken out of `before` and put into `now` that turns one
// into the other.
WordChanges ChangedWords(std::string_view before, std::string_view now);
