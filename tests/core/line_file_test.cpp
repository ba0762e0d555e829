#include "watch/line_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_dir_test.h"
#include "watch/durable_write.h"

using Lines = std::vector<std::string>;

TEST(SplitLines, AcceptsEveryLineEnd) {
    struct Case {
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\n", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then a lone CR: two line ends
        {"\xff\xfe\x80 x\n", {"\xff\xfe\x80 x"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitLines(c.bytes), c.lines) << "input: " << c.bytes;
}

class LineFileTest : public TempDirTest {};

TEST_F(LineFileTest, MissingFileIsReportedAsMissing) {
    const LineFileContent content = ReadLineFile("absent.txt");
    EXPECT_EQ(content.status, LineFileStatus::missing);
    EXPECT_TRUE(content.lines.empty());
}

TEST_F(LineFileTest, FileThatCannotBeOpenedIsReportedWithReason) {
    // A link that points at itself cannot be opened, not even by root.
    std::filesystem::create_symlink("loop.txt", "loop.txt");
    const LineFileContent content = ReadLineFile("loop.txt");
    EXPECT_EQ(content.status, LineFileStatus::unreadable);
    EXPECT_NE(content.error.find("loop.txt"), std::string::npos);
}

TEST_F(LineFileTest, DirectoryInPlaceOfFileIsUnreadable) {
    std::filesystem::create_directory("websites.txt");
    const LineFileContent content = ReadLineFile("websites.txt");
    EXPECT_EQ(content.status, LineFileStatus::unreadable);
}

TEST_F(LineFileTest, WriteEndsEveryLineWithOneLineFeedAndRoundTripsBytes) {
    const Lines lines = {"first", "", "\xe4\xfc\xff raw", "last"};
    std::string error;
    ASSERT_TRUE(WriteLineFileAtomically("list.txt", lines, error)) << error;
    EXPECT_EQ(ReadBytes("list.txt"), "first\n\n\xe4\xfc\xff raw\nlast\n");
    EXPECT_EQ(ReadLineFile("list.txt").lines, lines);
}

TEST_F(LineFileTest, EmptyListGivesEmptyFile) {
    WriteBytes("list.txt", "old\n");
    std::string error;
    ASSERT_TRUE(WriteLineFileAtomically("list.txt", {}, error)) << error;
    EXPECT_TRUE(std::filesystem::exists("list.txt"));
    EXPECT_EQ(std::filesystem::file_size("list.txt"), 0u);
}

TEST_F(LineFileTest, ReplacesFileWithoutLeavingTemporaries) {
    WriteBytes("list.txt", "old\r\n");
    std::string error;
    ASSERT_TRUE(WriteLineFileAtomically("list.txt", {"new"}, error)) << error;
    EXPECT_EQ(ReadBytes("list.txt"), "new\n");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(LineFileTest, FailedWriteLeavesTargetAndNoTemporaries) {
    // A directory where the file should be cannot be replaced by a file.
    std::filesystem::create_directory("dir.txt");
    WriteBytes("dir.txt/inside", "precious\n");
    std::string error;
    EXPECT_FALSE(WriteLineFileAtomically("dir.txt", {"x"}, error));
    EXPECT_NE(error.find("dir.txt"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes("dir.txt/inside"), "precious\n");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
        EXPECT_EQ(entry.path().filename(), "dir.txt");
        ++entries;
    }
    EXPECT_EQ(entries, 1);

    error.clear();
    EXPECT_FALSE(WriteLineFileAtomically("no/such/dir/list.txt", {"x"}, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(LineFileTest, WritesThroughALinkAndKeepsTheFileMode) {
    WriteBytes("real.txt", "old\n");
    std::filesystem::permissions(
        "real.txt", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_symlink("real.txt", "list.txt");
    std::string error;
    ASSERT_TRUE(WriteLineFileAtomically("list.txt", {"new"}, error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink("list.txt"));
    EXPECT_EQ(ReadBytes("real.txt"), "new\n");
    EXPECT_EQ(std::filesystem::status("real.txt").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(LineFileTest, NewFileGetsUmaskMode) {
    std::string error;
    ASSERT_TRUE(WriteLineFileAtomically("list.txt", {"x"}, error)) << error;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info;
    ASSERT_EQ(::stat("list.txt", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(LineFileTest, NameWithAZeroByteIsNeverTouched) {
    // Cut at the zero, the name would be "list": that file must stay as it is.
    WriteBytes("list", "1mine\n");
    const std::string name("list\0.txt", 9);
    EXPECT_EQ(ReadLineFile(name).status, LineFileStatus::missing);
    std::string error;
    EXPECT_FALSE(WriteLineFileAtomically(name, {"1other"}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes("list"), "1mine\n");
}

TEST_F(LineFileTest, StaleTemporaryFilesAreRemovedAndEverythingElseStays) {
    const auto ageBy = [](const std::string& name, std::chrono::seconds age) {
        const auto when = std::filesystem::file_time_type::clock::now() - age;
        std::filesystem::last_write_time(name, when);
    };
    using std::chrono::minutes;
    // Left by killed writes long ago: go.
    WriteBytes(".varnwatch-a1B2c3", "1half\n");
    ageBy(".varnwatch-a1B2c3", minutes(30));
    WriteBytes(".varnwatch-zzzzzz", "");
    ageBy(".varnwatch-zzzzzz", minutes(6));
    // Another instance may be writing this one right now: stays.
    WriteBytes(".varnwatch-fresh1", "1new\n");
    // Not of that shape, or not a plain file: stay, however old.
    const std::string others[] = {".varnwatch-notes.txt", ".varnwatch-abc", "varnwatch-abcdef",
                                  "websites.txt"};
    for (const std::string& name : others) {
        WriteBytes(name, "x\n");
        ageBy(name, minutes(30));
    }
    std::filesystem::create_directory(".varnwatch-folder");
    std::filesystem::create_symlink("websites.txt", ".varnwatch-link00");

    EXPECT_EQ(RemoveStaleTemporaryFiles(".", minutes(5)), 2);
    EXPECT_FALSE(std::filesystem::exists(".varnwatch-a1B2c3"));
    EXPECT_FALSE(std::filesystem::exists(".varnwatch-zzzzzz"));
    EXPECT_TRUE(std::filesystem::exists(".varnwatch-fresh1"));
    for (const std::string& name : others) EXPECT_TRUE(std::filesystem::exists(name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(".varnwatch-folder"));
    EXPECT_TRUE(std::filesystem::is_symlink(".varnwatch-link00"));
}
