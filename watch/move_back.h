// Moving an item's bytes towards the start of the buffer they stand in, as normalising
// in place does for every item of a page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// memmove for `to` at or before `from`. An item is mostly a few words long, and a call of
// the library for each would cost more than the copy: up to 32 bytes go as two (or
// three) loads that may overlap, all made before anything is stored.
inline void MoveBack(char* to, const char* from, size_t size) {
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

// A move of up to kRoomBytes bytes where there is room for kRoomBytes: as many can be
// read at `from`, and written at `to` over nothing that is still to be read. One copy of
// that many bytes costs less than telling the lengths apart.
constexpr size_t kRoomBytes = 32;

inline void MoveWithRoom(char* to, const char* from) {
    char bytes[kRoomBytes];
    std::memcpy(bytes, from, sizeof bytes);
    std::memcpy(to, bytes, sizeof bytes);
}
