#include "watch/item_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir_test.h"
#include "watch/line_file.h"

TEST(ItemFileName, RemovesEverySlashAndAddsTxt) {
    const std::pair<std::string, std::string> cases[] = {
        {"news/jobs/today", "newsjobstoday.txt"},
        {"http://example.org/a/b", "http:example.orgab.txt"},
        {"news/page.php?id=3", "newspage.php?id=3.txt"},
        {"news", "news.txt"},
        {"news/", "news.txt"},
        {"news/ab", "newsab.txt"},
        {"news/a/b", "newsab.txt"},
        {"  spaced \xe4 ", "  spaced \xe4 .txt"},
        {"", ".txt"},
    };
    for (const auto& [address, name] : cases) EXPECT_EQ(ItemFileName(address), name) << address;
}

TEST(ItemFileName, KeepsRuleUpToTheLongestNameTheFileSystemTakes) {
    const std::string longest(251, 'a');  // 251 + ".txt" = 255 bytes
    EXPECT_EQ(ItemFileName("http://" + longest.substr(5)), "http:" + longest.substr(5) + ".txt");
    EXPECT_EQ(ItemFileName(longest), longest + ".txt");
}

TEST(ItemFileName, ShortensLongerNamesAndKeepsThemApart) {
    const std::string base = "http://example.org/search?q=" + std::string(300, 'x');
    const std::string a = ItemFileName(base + "1");
    const std::string b = ItemFileName(base + "2");
    EXPECT_LE(a.size(), 255u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, ItemFileName(base + "1"));  // stable from run to run
    EXPECT_EQ(a.substr(0, 20), "http:example.orgsear");
    EXPECT_EQ(a.substr(a.size() - 4), ".txt");
    // Slashes still do not count: addresses that differ only in them share a file.
    EXPECT_EQ(ItemFileName(base + "/1"), a);
}

class ItemFileTest : public TempDirTest {};

TEST_F(ItemFileTest, LongAddressCanBeStoredAndReadBack) {
    const std::string name = ItemFileName("http://example.org/?q=" + std::string(400, 'z'));
    std::string error;
    ASSERT_TRUE(WriteLineFileAtomically(name, {"1item"}, error)) << error;
    EXPECT_EQ(ReadLineFile(name).lines, std::vector<std::string>{"1item"});
}

TEST_F(ItemFileTest, NearLimitNameCanBeWritten) {
    // The temporary file must not inherit the long name, or this would fail.
    const std::string name = ItemFileName(std::string(251, 'n'));
    ASSERT_EQ(name.size(), 255u);
    std::string error;
    EXPECT_TRUE(WriteLineFileAtomically(name, {"1x"}, error)) << error;
}

TEST(ItemFileName, NeverNamesOneOfTheProgramsOwnFiles) {
    // Each of these would overwrite the site list, the cookie file or look like a
    // temporary file; they take the hashed form, which keeps them apart and stable.
    const std::string reserved[] = {
        "web/sites", "WEB/SITES", "WebSites",          "c",          "C", "/c/", "his/tory",
        "HISTORY",   "history/",  ".varnwatch-abcdef", ".varnwatch-"};
    for (const std::string& address : reserved) {
        const std::string name = ItemFileName(address);
        std::string lowered = name;
        for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(lowered, "websites.txt") << address;
        EXPECT_NE(lowered, "c.txt") << address;
        EXPECT_NE(lowered, "history.txt") << address;
        EXPECT_NE(name.find('~'), std::string::npos) << address;
        EXPECT_EQ(name, ItemFileName(address)) << address;
    }
    EXPECT_NE(ItemFileName("web/sites"), ItemFileName("WEB/SITES"));
    // Near misses keep the ordinary rule.
    EXPECT_EQ(ItemFileName("websites2"), "websites2.txt");
    EXPECT_EQ(ItemFileName("cc"), "cc.txt");
    EXPECT_EQ(ItemFileName("history2"), "history2.txt");
    EXPECT_EQ(ItemFileName("varnwatch-abcdef"), "varnwatch-abcdef.txt");
}
