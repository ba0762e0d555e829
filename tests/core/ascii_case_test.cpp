// One rule for letter case: 'A' to 'Z' only, whatever the locale.
#include "net/ascii_case.h"

#include <gtest/gtest.h>

TEST(LowerAsciiLetter, LowersAToZAndNoOtherByte) {
    // Every byte: the letters of Windows-1252 and Latin-1 (0xC4, 0xDC, ...) and the bytes
    // of UTF-8 stay as they are.
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        const bool capital = value >= 'A' && value <= 'Z';
        EXPECT_EQ(LowerAsciiLetter(c), capital ? static_cast<char>(value + 32) : c) << value;
    }
}
