#include "watch/normalise.h"

#include <array>
#include <bit>
#include <cstring>
#include <iterator>

#include "watch/byte_scan.h"
#include "watch/move_back.h"

namespace {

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
static_assert(FirstBytesDiffer(), "EntityIn tells the entities apart by their first byte");

constexpr bool ReplacementsAreShort() {
    for (const Entity& entity : kEntities) {
        if (entity.replacement.empty() || entity.replacement.size() > 2) return false;
    }
    return true;
}
static_assert(ReplacementsAreShort(), "DecodeInto writes one or two bytes for an entity");

// The entities' texts are at most eight bytes long, and so are compared as one word
// each, masked to their length, their first byte lowest as in a word byte_scan::Load
// takes from memory.
constexpr uint64_t WordOf(std::string_view bytes) {
    uint64_t word = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        word |= uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    }
    return word;
}
constexpr uint64_t MaskOf(size_t size) {
    return WordOf(std::string_view("\xff\xff\xff\xff\xff\xff\xff\xff", size));
}

struct EntityWord {
    uint64_t mask;
    uint64_t text;
};

constexpr std::array<EntityWord, std::size(kEntities)> EntityWords() {
    std::array<EntityWord, std::size(kEntities)> words{};
    for (size_t i = 0; i < std::size(kEntities); ++i) {
        words[i] = {MaskOf(kEntities[i].tail.size()), WordOf(kEntities[i].tail)};
    }
    return words;
}
constexpr std::array<EntityWord, std::size(kEntities)> kEntityWords = EntityWords();
constexpr EntityWord kAmpWord = {MaskOf(kAmpTail.size()), WordOf(kAmpTail)};

constexpr bool EntitiesFitAWord() {
    for (const Entity& entity : kEntities) {
        if (entity.tail.size() > 8) return false;
    }
    return kAmpTail.size() <= 8;
}
static_assert(EntitiesFitAWord(), "an entity's text is compared as one word");

// The bytes of [at, end) as a word, zeros behind the last where fewer than eight. No
// entity text holds a zero byte, so none matches beyond `end`.
[[gnu::always_inline]] inline uint64_t WordAt(const char* at, const char* end) {
    if (end - at >= 8) return byte_scan::Load(at);
    char bytes[8] = {};
    for (size_t i = 0; at + i < end; ++i) bytes[i] = at[i];
    return byte_scan::Load(bytes);
}

bool Holds(uint64_t word, const EntityWord& entity) { return (word & entity.mask) == entity.text; }

// For each byte, the entity that begins with it, or none (the count of entities): no two
// begin alike.
constexpr std::array<uint8_t, 256> EntityByFirstByte() {
    std::array<uint8_t, 256> byFirst{};
    byFirst.fill(std::size(kEntities));
    for (size_t i = 0; i < std::size(kEntities); ++i) {
        byFirst[static_cast<unsigned char>(kEntities[i].tail[0])] = static_cast<uint8_t>(i);
    }
    return byFirst;
}
constexpr std::array<uint8_t, 256> kEntityByFirstByte = EntityByFirstByte();

// The entity whose text begins `word`, if any.
const Entity* EntityIn(uint64_t word) {
    const size_t i = kEntityByFirstByte[word & 0xff];
    return i < std::size(kEntities) && Holds(word, kEntityWords[i]) ? &kEntities[i] : nullptr;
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
// end of what was written. `nextSpecial(at)` is the first '&' or 0xdc at or behind `at`,
// or `end`. With `kRoom` (see NormaliseMarkedInto) a run of up to 32 bytes between them
// is moved as 32.
template <bool kRoom = false, typename NextSpecial>
char* DecodeInto(char* to, const char* from, const char* end, NextSpecial nextSpecial) {
    for (;;) {
        const char* special = nextSpecial(from);
        const auto run = static_cast<size_t>(special - from);
        if (kRoom && run <= kRoomBytes) {
            MoveWithRoom(to, from);
        } else {
            MoveBack(to, from, run);
        }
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
        tail += Holds(WordAt(tail, end), kAmpWord) ? kAmpTail.size() : 0;
        if (const Entity* entity = EntityIn(WordAt(tail, end))) {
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

char* DecodeInto(char* to, const char* from, const char* end) {
    return DecodeInto(to, from, end,
                      [end](const char* at) { return FindFirstOf<'&', 0xdc>(at, end); });
}

}  // namespace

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

size_t NormaliseMarkedInto(char* to, const char* from, size_t size, uint64_t marks, bool lineBreaks,
                           bool room) {
    if (marks == 0) {
        MoveBack(to, from, size);
        return size;
    }
    if (lineBreaks) return NormaliseInto(to, from, size);
    // Without line breaks the marks are the '&' and 0xdc to decode, where they stood
    // before anything was written: every step reads ahead of what it writes.
    const char* const end = from + size;
    auto nextMarked = [from, end, marks](const char* at) {
        const auto offset = static_cast<size_t>(at - from);
        const uint64_t left = offset >= 64 ? 0 : marks >> offset;
        return left == 0 ? end : at + std::countr_zero(left);
    };
    char* const written =
        room ? DecodeInto<true>(to, from, end, nextMarked) : DecodeInto(to, from, end, nextMarked);
    return static_cast<size_t>(written - to);
}
