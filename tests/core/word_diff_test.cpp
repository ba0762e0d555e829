// The words that differ between an item before and now.
#include "watch/word_diff.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Failures show the pieces as text.
void PrintTo(const MarkedPiece& piece, std::ostream* out) {
    *out << (piece.changed ? "changed \"" : "\"") << piece.text << "\"";
}

namespace {

// The pieces as one text with each changed piece in brackets, and a check that they
// give the text back whole.
std::string Shown(const std::vector<MarkedPiece>& pieces, std::string_view text) {
    std::string shown, whole;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const MarkedPiece& piece = pieces[i];
        EXPECT_FALSE(piece.text.empty());
        if (i > 0) {
            EXPECT_NE(piece.changed, pieces[i - 1].changed) << "neighbours of one kind";
        }
        shown += piece.changed ? "[" + std::string(piece.text) + "]" : std::string(piece.text);
        whole += piece.text;
    }
    EXPECT_EQ(whole, text);
    return shown;
}

struct DiffCase {
    const char* name;
    std::string before, now;
    std::string markedBefore, markedNow;
};

const DiffCase kDiffCases[] = {
    {"one word", "brot 2,20 euro", "brot 2,50 euro", "brot [2,20] euro", "brot [2,50] euro"},
    {"same texts", "gleich", "gleich", "gleich", "gleich"},
    {"nothing before", "", "neu da", "", "[neu da]"},
    {"nothing now", "weg damit", "", "[weg damit]", ""},
    // The blank in front of a changed run is no part of it.
    {"words added", "preis 10 euro", "preis 10 euro inkl. mwst", "preis 10 euro",
     "preis 10 euro [inkl. mwst]"},
    {"neighbouring words join", "heute offen bis 18 uhr", "heute geschlossen wegen umbau",
     "heute [offen bis 18 uhr]", "heute [geschlossen wegen umbau]"},
    {"apart stay apart", "a b c d e", "x b c d y", "[a] b c d [e]", "[x] b c d [y]"},
    {"blanks alone", "a  b", "a b", "a  b", "a b"},
    {"umlauts and markup characters", "größe <s> & \"m\"", "größe <xl> & \"m\"",
     "größe [<s>] & \"m\"", "größe [<xl>] & \"m\""},
    {"a word moved", "eins zwei drei", "zwei drei eins", "[eins] zwei drei", "zwei drei [eins]"},
};

}  // namespace

TEST(WordDiff, MarksTheWordsThatDifferAndGivesBothTextsBackWhole) {
    for (const DiffCase& c : kDiffCases) {
        SCOPED_TRACE(c.name);
        const WordChanges changes = ChangedWords(c.before, c.now);
        EXPECT_EQ(Shown(changes.before, c.before), c.markedBefore);
        EXPECT_EQ(Shown(changes.now, c.now), c.markedNow);
    }
}

TEST(WordDiff, StretchesTooDifferentToCompareWordByWordAreMarkedWhole) {
    std::string before, now;
    for (int i = 0; i < 60; ++i) {
        before += (i ? " a" : "a") + std::to_string(i);
        now += (i ? " b" : "b") + std::to_string(i);
    }
    // 119 words and blanks against as many: more pairs than the diff is given.
    ASSERT_GT(119u * 119u, kMaxComparedPairs);
    const std::string wholeBefore = "anfang " + before + " ende";
    const std::string wholeNow = "anfang " + now + " ende";
    const WordChanges changes = ChangedWords(wholeBefore, wholeNow);
    EXPECT_EQ(changes.before,
              (std::vector<MarkedPiece>{{"anfang ", false}, {before, true}, {" ende", false}}));
    EXPECT_EQ(changes.now,
              (std::vector<MarkedPiece>{{"anfang ", false}, {now, true}, {" ende", false}}));
}
