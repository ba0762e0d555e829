#include "watch/word_diff.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <cstddef>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The words and the blanks between them, in order. Cutting at ASCII blanks only keeps
// every UTF-8 sequence whole.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    for (size_t start = 0; start < text.size();) {
        const bool blank = IsBlank(text[start]);
        size_t end = start + 1;
        while (end < text.size() && IsBlank(text[end]) == blank) ++end;
        words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

bool IsBlankWord(std::string_view word) { return !word.empty() && IsBlank(word.front()); }

// Blanks stand out only between two changed words; otherwise a changed blank would show
// as a mark on nothing.
void JoinChangedRuns(const std::vector<std::string_view>& words, std::vector<bool>& changed) {
    for (size_t i = 0; i < words.size(); ++i) {
        if (!IsBlankWord(words[i])) continue;
        changed[i] = i > 0 && i + 1 < words.size() && changed[i - 1] && changed[i + 1];
    }
}

// Neighbouring words of one kind become one piece.
std::vector<MarkedPiece> Pieces(std::string_view text, const std::vector<std::string_view>& words,
                                const std::vector<bool>& changed) {
    std::vector<MarkedPiece> pieces;
    size_t offset = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        if (!pieces.empty() && pieces.back().changed == changed[i]) {
            pieces.back().text = text.substr(offset - pieces.back().text.size(),
                                             pieces.back().text.size() + words[i].size());
        } else {
            pieces.push_back({text.substr(offset, words[i].size()), changed[i]});
        }
        offset += words[i].size();
    }
    return pieces;
}

std::vector<MarkedPiece> Whole(std::string_view text, bool changed) {
    if (text.empty()) return {};
    return {{text, changed}};
}

}  // namespace

WordChanges ChangedWords(std::string_view before, std::string_view now) {
    if (before == now) return {Whole(before, false), Whole(now, false)};
    const std::vector<std::string_view> beforeWords = Words(before), nowWords = Words(now);
    std::vector<bool> beforeChanged(beforeWords.size()), nowChanged(nowWords.size());

    // The words both texts begin and end with are no change: mostly a change is a few
    // words in one place, and the diff has only those left to look at.
    const size_t shorter = std::min(beforeWords.size(), nowWords.size());
    size_t front = 0, back = 0;
    while (front < shorter && beforeWords[front] == nowWords[front]) ++front;
    while (back < shorter - front &&
           beforeWords[beforeWords.size() - 1 - back] == nowWords[nowWords.size() - 1 - back]) {
        ++back;
    }
    const std::vector<std::string_view> beforeMiddle(beforeWords.begin() + front,
                                                     beforeWords.end() - back),
        nowMiddle(nowWords.begin() + front, nowWords.end() - back);

    if (beforeMiddle.size() * nowMiddle.size() > kMaxComparedPairs) {
        std::fill(beforeChanged.begin() + front, beforeChanged.end() - back, true);
        std::fill(nowChanged.begin() + front, nowChanged.end() - back, true);
    } else {
        dtl::Diff<std::string_view> diff(beforeMiddle, nowMiddle);
        diff.compose();
        size_t inBefore = front, inNow = front;
        for (const auto& [word, info] : diff.getSes().getSequence()) {
            switch (info.type) {
                case dtl::SES_DELETE:
                    beforeChanged[inBefore++] = true;
                    break;
                case dtl::SES_ADD:
                    nowChanged[inNow++] = true;
                    break;
                default:
                    ++inBefore;
                    ++inNow;
            }
        }
    }
    JoinChangedRuns(beforeWords, beforeChanged);
    JoinChangedRuns(nowWords, nowChanged);
    return {Pieces(before, beforeWords, beforeChanged), Pieces(now, nowWords, nowChanged)};
}
