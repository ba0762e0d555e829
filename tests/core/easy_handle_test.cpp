// The write function every download's body goes through.
#include "net/easy_handle.h"

#include <gtest/gtest.h>

#include <string>

// AppendToBody returns size * count to accept the bytes and 0 with a null target; a zero size or
// count appends nothing, and NUL, 0xff and 0x80 bytes pass through unchanged.
TEST(EasyHandleAppendToBody, AppendsEveryByteUnlessThereIsNoTarget) {
    struct Case {
        size_t size, count;
    };
    const Case cases[] = {{1, 0}, {0, 5}, {1, 6}, {3, 2}, {6, 1}};
    char data[] = {'a', '\0', '\xff', '\n', 'b', '\x80'};
    for (const Case& c : cases) {
        std::string target = "old";
        const size_t accepted = EasyHandle::AppendToBody(data, c.size, c.count, &target);
        EXPECT_EQ(accepted, c.size * c.count);
        EXPECT_EQ(target, "old" + std::string(data, c.size * c.count));
        EXPECT_EQ(EasyHandle::AppendToBody(data, c.size, c.count, nullptr), 0u);
    }
}
