#include "watch/normalise.h"

#include <cstring>
#include <iterator>

#include "net/ascii_case.h"
#include "net/byte_search.h"

namespace {

// The letters 'A' to 'Z' of a word of eight bytes lowered; no byte is looked at alone.
uint64_t LowerWord(uint64_t word) {
    using byte_search::kLowBits;
    using byte_search::kOnes;
    const uint64_t low = word & kLowBits;
    const uint64_t fromA = low + kOnes * (0x80 - 'A');      // high bit: at least 'A'
    const uint64_t pastZ = low + kOnes * (0x80 - 'Z' - 1);  // high bit: beyond 'Z'
    const uint64_t upper = fromA & ~pastZ & ~word & ~kLowBits;
    return word | (upper >> 2);  // 0x80 >> 2 is the bit between 'A' and 'a'
}

// memmove for `to` at or before `from`. An item is mostly a few words long, and a call of
// the library for each would cost more than the copy: up to 32 bytes go as two (or
// three) loads that may overlap, all made before anything is stored.
void MoveBack(char* to, const char* from, size_t size) {
    if (to == from) return;
    if (size >= 8 && size <= 32) {
        if (size <= 16) {
            uint64_t head, tail;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + size - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + size - 8, &tail, 8);
        } else {
            char head[16], tail[16];
            std::memcpy(head, from, 16);
            std::memcpy(tail, from + size - 16, 16);
            std::memcpy(to, head, 16);
            std::memcpy(to + size - 16, tail, 16);
        }
        return;
    }
    if (size >= 4 && size < 8) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + size - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + size - 4, &tail, 4);
        return;
    }
    if (size < 4) {
        if (size == 0) return;
        const char first = from[0], middle = from[size / 2], last = from[size - 1];
        to[0] = first;
        to[size / 2] = middle;
        to[size - 1] = last;
        return;
    }
    std::memmove(to, from, size);
}

struct Entity {
    std::string_view tail;  // what follows the '&'
    std::string_view replacement;
};

// The entities decoded after "&amp;", in the order of their steps. Each begins with the
// only '&' it holds, and no replacement holds one, so no step can make or break a match
// of a later one: they can all be decoded in one pass.
constexpr Entity kEntities[] = {
    {"#124;", "|"},  {"nbsp;", " "}, {"uuml;", "ue"}, {"ouml;", "oe"},
    {"auml;", "ae"}, {"lt;", "<"},   {"gt;", ">"},    {"szlig;", "ss"},
};
constexpr std::string_view kAmpTail = "amp;";

constexpr bool FirstBytesDiffer() {
    for (size_t i = 0; i < std::size(kEntities); ++i) {
        for (size_t j = i + 1; j < std::size(kEntities); ++j) {
            if (kEntities[i].tail[0] == kEntities[j].tail[0]) return false;
        }
    }
    return true;
}
static_assert(FirstBytesDiffer(), "EntityAt tells the entities apart by their first byte");

constexpr bool ReplacementsAreShort() {
    for (const Entity& entity : kEntities) {
        if (entity.replacement.empty() || entity.replacement.size() > 2) return false;
    }
    return true;
}
static_assert(ReplacementsAreShort(), "DecodeInto writes one or two bytes for an entity");

// Compared byte by byte: the texts are a few bytes long, shorter than a library call.
bool TailAt(const char* at, const char* end, std::string_view tail) {
    if (static_cast<size_t>(end - at) < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        if (at[i] != tail[i]) return false;
    }
    return true;
}

// No two entities begin alike: the first byte tells which one may stand at `at`.
const Entity* EntityAt(const char* at, const char* end) {
    if (at == end) return nullptr;
    const Entity* entity = nullptr;
    for (const Entity& candidate : kEntities) {
        if (candidate.tail[0] == *at) entity = &candidate;
    }
    return entity != nullptr && TailAt(at, end, entity->tail) ? entity : nullptr;
}

// Copies [from, end) to `to` without its line feeds and carriage returns; `to` may be
// `from` or lie before it. Returns the end of what was written.
char* CopyWithoutLineBreaks(char* to, const char* from, const char* end) {
    for (;;) {
        const char* cut = FindFirstOf<'\n', '\r'>(from, end);
        const auto run = static_cast<size_t>(cut - from);
        MoveBack(to, from, run);
        to += run;
        if (cut == end) return to;
        from = cut + 1;
    }
}

// Writes [from, end) to `to` with its entities and capital U umlauts decoded; `to` may be
// `from` or lie before it, since every step writes no more than it reads. Returns the
// end of what was written.
char* DecodeInto(char* to, const char* from, const char* end) {
    for (;;) {
        const char* special = FindFirstOf<'&', 0xdc>(from, end);
        const auto run = static_cast<size_t>(special - from);
        MoveBack(to, from, run);
        to += run;
        if (special == end) return to;
        if (*special != '&') {
            *to++ = 'U';
            from = special + 1;
            continue;
        }
        // "&amp;" leaves a '&' that may begin one of the later entities; text after a
        // replacement is not looked at again by the step that made it.
        const char* tail = special + 1;
        const bool amp = TailAt(tail, end, kAmpTail);
        if (amp) tail += kAmpTail.size();
        if (const Entity* entity = EntityAt(tail, end)) {
            const std::string_view replacement = entity->replacement;
            to[0] = replacement[0];
            if (replacement.size() > 1) to[1] = replacement[1];
            to += replacement.size();
            from = tail + entity->tail.size();
        } else {
            *to++ = '&';
            from = tail;
        }
    }
}

}  // namespace

void LowerAsciiLetters(std::string& text) { LowerAsciiLetters(text.data(), text.size()); }

void LowerAsciiLetters(char* text, size_t size) {
    char* const end = text + size;
    for (; end - text >= 8; text += 8) {
        uint64_t word;
        std::memcpy(&word, text, sizeof word);
        word = LowerWord(word);
        std::memcpy(text, &word, sizeof word);
    }
    for (; text < end; ++text) *text = LowerAsciiLetter(*text);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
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

size_t NormaliseInto(char* to, const char* from, size_t size) {
    const char* const end = from + size;
    // Most items hold none of what the steps look for.
    const char* first = FindFirstOf<'\n', '\r', '&', 0xdc>(from, end);
    const auto untouched = static_cast<size_t>(first - from);
    MoveBack(to, from, untouched);
    if (first == end) return size;
    char* const rest = to + untouched;
    // Line breaks go first, so that an entity broken by one is whole again. Most items
    // have none, and are decoded as they stand.
    if (FindFirstOf<'\n', '\r'>(first, end) == end) {
        return static_cast<size_t>(DecodeInto(rest, first, end) - to);
    }
    char* joinedEnd = CopyWithoutLineBreaks(rest, first, end);
    return static_cast<size_t>(DecodeInto(rest, rest, joinedEnd) - to);
}

void NormaliseInPlace(std::string& item) {
    item.resize(NormaliseInto(item.data(), item.data(), item.size()));
}

std::string NormaliseItem(std::string item) {
    NormaliseInPlace(item);
    return item;
}
