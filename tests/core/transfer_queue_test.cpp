// Which transfer of a batch starts next: list order, within the connections a host
// may have at once.
#include "net/transfer_queue.h"

#include <gtest/gtest.h>

TEST(HostOf, CountsHostAndPortAsBrowsersDo) {
    struct Case {
        const char* a;
        const char* b;
        bool sameHost;
    };
    const Case cases[] = {
        {"http://a.example/x", "http://A.Example:80/y?q=1", true},
        {"http://a.example/x", "a.example/z", true},  // libcurl takes it as http
        {"http://a.example/x", "https://a.example/x", false},
        {"https://a.example/", "https://a.example:443/", true},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8081/", false},
        {"http://a.example/", "http://b.example/", false},
        {"http://user:pw@a.example/", "http://a.example/", true},
        {"http://a b/", "http://a b/", true},  // one that cannot be taken apart is itself
        {"http://a b/", "http://a c/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HostOf(c.a) == HostOf(c.b), c.sameHost) << c.a << " | " << c.b;
    }
}

TEST(TransferQueue, StartsInOrderButHoldsWhatItsHostCannotTakeYet) {
    const std::vector<std::string> addresses = {"http://a/1", "http://a/2", "http://a/3",
                                                "http://b/1", "http://a/4"};
    TransferQueue queue(addresses, 2);
    for (size_t i = 0; i < addresses.size(); ++i) queue.Add(i);
    EXPECT_EQ(queue.Next(), 0u);
    EXPECT_EQ(queue.Next(), 1u);
    // a has two; b's comes before a's third and fourth.
    EXPECT_EQ(queue.Next(), 3u);
    EXPECT_EQ(queue.Next(), std::nullopt);
    EXPECT_FALSE(queue.Empty());
    // b's end frees nothing for a.
    queue.Finished(3);
    EXPECT_EQ(queue.Next(), std::nullopt);
    queue.Finished(0);
    EXPECT_EQ(queue.Next(), 2u);
    EXPECT_EQ(queue.Next(), std::nullopt);
    queue.Finished(1);
    EXPECT_EQ(queue.Next(), 4u);
    EXPECT_TRUE(queue.Empty());
    // Queued again, as a retry is, it waits for its host like any other.
    queue.Add(0);
    queue.Add(3);
    EXPECT_EQ(queue.Next(), 3u);
    EXPECT_EQ(queue.Next(), std::nullopt);
    queue.Finished(2);
    EXPECT_EQ(queue.Next(), 0u);
    EXPECT_TRUE(queue.Empty());
}
