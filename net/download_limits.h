// The limits every download keeps, for whoever tells of them or keeps to the same: no
// libcurl here.
#pragma once

#include <cstddef>

// The most bytes a page may have, a whole number of megabytes (of 1024 x 1024 bytes), as
// the texts that tell of it say it. Bigger answers, or endless ones, are stopped and count
// as failed, so that no server can make a pass take all the memory there is.
inline constexpr size_t kMaxPageMegabytes = 64;
inline constexpr size_t kMaxPageBytes = kMaxPageMegabytes * 1024 * 1024;

// The most redirects one download follows; a longer chain, or a loop, fails.
inline constexpr long kMaxRedirects = 20;
