#include "watch/item_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string_view>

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

TEST(ItemFileName, LeavesThePasswordOutAndEveryOtherAddressAsItWas) {
    const std::pair<std::string, std::string> cases[] = {
        {"http://anna:geheim@host/secret.html", "http:anna@hostsecret.html.txt"},
        {"anna:geheim@host/x", "anna@hostx.txt"},
        {"http://anna@host/secret.html", "http:anna@hostsecret.html.txt"},
        {"http://host/a:b@c", "http:hosta:b@c.txt"},
        {"http://host:8080/?u=a:b@c", "http:host:8080?u=a:b@c.txt"},
    };
    for (const auto& [address, name] : cases) EXPECT_EQ(ItemFileName(address), name) << address;
    // Addresses that differ only in their password share a file, as those that differ only
    // in their slashes do.
    EXPECT_EQ(ItemFileName("http://anna:alt@host/x"), ItemFileName("http://anna:neu@host/x"));
    EXPECT_NE(ItemFileName("http://anna:geheim@host/x"), ItemFileName("http://bert:geheim@host/x"));
    // A long address is hashed without its password too.
    const std::string path = "/search?q=" + std::string(300, 'x');
    EXPECT_EQ(ItemFileName("http://anna:geheim@host" + path),
              ItemFileName("http://anna@host" + path));
}

class ItemFileTest : public TempDirTest {};

TEST_F(ItemFileTest, AFileNamedWithThePasswordIsTakenOverOnceAndNeverLost) {
    const std::string site = "http://anna:geheim@host/secret.html";
    const std::string oldName = "http:anna:geheim@hostsecret.html.txt";
    const std::string newName = "http:anna@hostsecret.html.txt";
    std::string error;

    // Nothing under either name: nothing happens.
    EXPECT_TRUE(TakeOverOldItemFile(site, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(newName));

    // Only the old name: renamed, with every byte and flag.
    WriteBytes(oldName, "0not watched\r\n1watched\n");
    EXPECT_TRUE(TakeOverOldItemFile(site, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(oldName));
    EXPECT_EQ(ReadBytes(newName), "0not watched\r\n1watched\n");
    // Once: the next time there is nothing left to take over.
    EXPECT_TRUE(TakeOverOldItemFile(site, error)) << error;
    EXPECT_EQ(ReadBytes(newName), "0not watched\r\n1watched\n");

    // Both names: the file under the new name wins, the old one stays as it is.
    WriteBytes(oldName, "1older\n");
    EXPECT_TRUE(TakeOverOldItemFile(site, error)) << error;
    EXPECT_EQ(ReadBytes(newName), "0not watched\r\n1watched\n");
    EXPECT_EQ(ReadBytes(oldName), "1older\n");

    // Another password of the same user and page finds its file taken already.
    WriteBytes("http:anna:neu@hostsecret.html.txt", "1newer\n");
    EXPECT_TRUE(TakeOverOldItemFile("http://anna:neu@host/secret.html", error)) << error;
    EXPECT_EQ(ReadBytes("http:anna:neu@hostsecret.html.txt"), "1newer\n");
    EXPECT_EQ(ReadBytes(newName), "0not watched\r\n1watched\n");
    EXPECT_TRUE(error.empty()) << error;
}

namespace {

// Sets or clears the immutable attribute of `path`, which keeps even root from renaming
// it. False where the file system or the user cannot.
bool SetImmutable(const std::string& path, bool immutable) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

}  // namespace

TEST_F(ItemFileTest, AnOldFileThatCannotBeRenamedIsToldWithoutItsNameAndKept) {
    const std::string oldName = "http:anna:geheim@hostx.txt";
    WriteBytes(oldName, "0kept\n");
    if (!SetImmutable(oldName, true)) GTEST_SKIP() << "no immutable files here";
    std::string error;
    const bool taken = TakeOverOldItemFile("http://anna:geheim@host/x", error);
    SetImmutable(oldName, false);
    EXPECT_FALSE(taken);
    EXPECT_NE(error.find("'http:anna@hostx.txt'"), std::string::npos) << error;
    EXPECT_EQ(error.find("geheim"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(oldName), "0kept\n");
    EXPECT_FALSE(std::filesystem::exists("http:anna@hostx.txt"));
}

TEST_F(ItemFileTest, AnAddressWithoutPasswordHasNothingToTakeOver) {
    // Its file already has the one name it ever had; a file beside it is nobody's.
    WriteBytes("http:anna@hostx.txt", "1mine\n");
    WriteBytes("http:hostx.txt", "1other\n");
    std::string error;
    EXPECT_TRUE(TakeOverOldItemFile("http://anna@host/x", error));
    EXPECT_TRUE(TakeOverOldItemFile("http://host/x", error));
    EXPECT_EQ(ReadBytes("http:anna@hostx.txt"), "1mine\n");
    EXPECT_EQ(ReadBytes("http:hostx.txt"), "1other\n");
}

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

TEST(ItemLine, PassAndItemsWindowReadTheSameLines) {
    // The pass watches only '1' and keeps any other flag byte; the window ticks all but
    // '0' and writes '1' or '0'. An empty line takes the flag a new position gets in the
    // pass (here '1' outside code, '0' in code) and shows ticked in the window.
    struct Case {
        std::string_view line;
        char passFlag, passFlagInCode;
        char windowFlag;
        std::string_view text;
    };
    const Case cases[] = {
        {"1abc", '1', '1', '1', "abc"},
        {"0def", '0', '0', '0', "def"},
        {"xghi", 'x', 'x', '1', "ghi"},
        {"\xff"
         "1abc",
         '\xff', '\xff', '1', "1abc"},
        {" 0", ' ', ' ', '1', "0"},
        {"", '1', '0', '1', ""},
        {"1", '1', '1', '1', ""},
        {"0", '0', '0', '0', ""},
        {"x", 'x', 'x', '1', ""},
    };
    for (const Case& c : cases) {
        const ItemLine pass = ItemFile::LineForPass(c.line, '1');
        const ItemLine passInCode = ItemFile::LineForPass(c.line, '0');
        const ItemLine window = ItemFile::LineForItemsWindow(c.line);
        EXPECT_EQ(pass.flag, c.passFlag) << c.line;
        EXPECT_EQ(passInCode.flag, c.passFlagInCode) << c.line;
        EXPECT_EQ(window.flag, c.windowFlag) << c.line;
        EXPECT_EQ(pass.text, c.text) << c.line;
        EXPECT_EQ(passInCode.text, c.text) << c.line;
        EXPECT_EQ(window.text, c.text) << c.line;
    }
    // The odd flag is where they part: not watched by the pass, ticked in the window.
    EXPECT_FALSE(ItemFile::LineForPass("xghi", '1').watched());
    EXPECT_TRUE(ItemFile::LineForItemsWindow("xghi").watched());
}

TEST(ItemFile, LineAtKeepsTheLineRuleAndSetFlagChangesTheFlagAlone) {
    struct Case {
        std::string bytes;
        size_t position;
        std::optional<std::string_view> line;
        std::string flagged;  // the bytes with that line's flag set to '0'
    };
    const Case cases[] = {
        {"1a\n1b\n", 1, "1b", "1a\n0b\n"},
        {"1a\r\n1b\r\n", 1, "1b", "1a\r\n0b\r\n"},
        {"1a\r1b\r1c", 2, "1c", "1a\r1b\r0c"},
        {"1a\n\n1c\n", 2, "1c", "1a\n\n0c\n"},
        {"1a\n\n1c\n", 1, "", ""},
        {"1a\n", 1, std::nullopt, ""},
        {"1a\r\n", 1, std::nullopt, ""},
        {"", 0, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        ItemFile file(c.bytes);
        const std::optional<std::string_view> line = file.LineAt(c.position);
        ASSERT_EQ(line, c.line) << testing::PrintToString(c.bytes) << " at " << c.position;
        if (!line || line->empty()) continue;
        file.SetFlag(*line, '0');
        EXPECT_EQ(file.Bytes(), c.flagged) << testing::PrintToString(c.bytes);
    }
}
