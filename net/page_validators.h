// What a server gives to name the version of a page it sent (its ETag and the time it
// was last modified), so that a later request can ask whether the page is still that one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct PageValidators {
    std::string etag;          // as the server sent it: quotes, W/ prefix and all; "" if none
    std::string lastModified;  // the date as the server wrote it; "" if none

    bool empty() const { return etag.empty() && lastModified.empty(); }
    bool operator==(const PageValidators&) const = default;
};

// Real validators are a few dozen bytes. A longer one is not kept: it would only make
// every request and the file that keeps it bigger.
inline constexpr size_t kMaxValidatorBytes = 1024;

// Whether `value` can be sent back as it came, as the whole value of one request header:
// not empty, within kMaxValidatorBytes, and free of control bytes, which would end the
// header line early or break it.
inline bool IsSendableValidator(std::string_view value) {
    if (value.empty() || value.size() > kMaxValidatorBytes) return false;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}
