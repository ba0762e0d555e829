#include "watch/text_hash.h"

#include <cstdint>
#include <cstdio>

namespace {

uint64_t Fnv1a(const std::string& bytes, uint64_t seed) {
    uint64_t hash = seed;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace

std::string HashText(const std::string& bytes) {
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx",
                  static_cast<unsigned long long>(Fnv1a(bytes, 0xcbf29ce484222325ULL)),
                  static_cast<unsigned long long>(Fnv1a(bytes, 0x84222325cbf29ce4ULL)));
    return text;
}
