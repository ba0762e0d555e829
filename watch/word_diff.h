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

// More words than this on one side are not compared word by word: the texts are
// shown as changed as a whole, which costs nothing however long they are.
inline constexpr size_t kMaxComparedWords = 4000;

// The smallest set of words taken out of `before` and put into `now` that turns one
// into the other.
WordChanges ChangedWords(std::string_view before, std::string_view now);
