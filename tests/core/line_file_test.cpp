#include "watch/line_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "tests/support/temp_dir_test.h"
#include "watch/durable_write.h"
#include "watch/folder_lock.h"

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

namespace {

// Runs `read` in a child process that may use little memory and time: a read that
// blocks or takes in an endless file ends it, by signal, instead of hanging or
// exhausting this test. Returns what the child reported: its exit status, or 128 plus
// the signal that ended it.
int RunBounded(const std::function<bool()>& read) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        const rlimit memory{512 << 20, 512 << 20};  // far below what an endless read takes
        ::setrlimit(RLIMIT_AS, &memory);
        ::_exit(read() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TEST_F(LineFileTest, SpecialFilesAreUnreadableAtOnceWithoutBeingRead) {
    // A FIFO without a writer would block the open, one with a writer the read; a
    // device never ends.
    ASSERT_EQ(::mkfifo("fifo.txt", 0600), 0);
    std::filesystem::create_symlink("fifo.txt", "fifo-link.txt");
    std::filesystem::create_symlink("/dev/zero", "zero.txt");
    std::filesystem::create_symlink("/dev/urandom", "random.txt");
    for (const std::string name : {"fifo.txt", "fifo-link.txt", "zero.txt", "random.txt"}) {
        const int result = RunBounded([&] {
            const LineFileContent content = ReadLineFile(name);
            return content.status == LineFileStatus::unreadable &&
                   content.error.find(name) != std::string::npos &&
                   content.error.find("not a regular file") != std::string::npos;
        });
        EXPECT_EQ(result, 0) << name;
    }
    // Kept open by a writer that never writes, the FIFO is refused just as well.
    const int writer = ::open("fifo.txt", O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(
        RunBounded([] { return ReadFileBytes("fifo.txt").status == LineFileStatus::unreadable; }),
        0);
    ::close(writer);
    EXPECT_TRUE(std::filesystem::is_fifo("fifo.txt"));
}

TEST_F(LineFileTest, AFileOverTheLimitIsUnreadableAndOneAtTheLimitIsRead) {
    // Sparse: no disk is used for the zeros.
    WriteBytes("at-limit.txt", "");
    WriteBytes("over-limit.txt", "");
    std::filesystem::resize_file("at-limit.txt", kMaxPageBytes);
    std::filesystem::resize_file("over-limit.txt", kMaxPageBytes + 1);
    const FileBytes atLimit = ReadFileBytes("at-limit.txt");
    EXPECT_EQ(atLimit.status, LineFileStatus::ok);
    EXPECT_EQ(atLimit.bytes.size(), kMaxPageBytes);
    const FileBytes over = ReadFileBytes("over-limit.txt");
    EXPECT_EQ(over.status, LineFileStatus::unreadable);
    EXPECT_NE(over.error.find("over-limit.txt"), std::string::npos) << over.error;
    EXPECT_NE(over.error.find("larger than 64 MB"), std::string::npos) << over.error;
    EXPECT_TRUE(over.bytes.empty());
}

TEST_F(LineFileTest, AFileReadIntoAReusedBufferHoldsItsOwnBytesAndNothingOfTheBuffers) {
    const std::string longer(100000, 'x');
    std::string lines(70000, 'y');
    lines += "\n0z\n";
    const std::string cases[] = {"", "1a\n", lines, longer + "!"};
    std::string buffer = longer;
    for (const std::string& bytes : cases) {
        WriteBytes("items.txt", bytes);
        FileBytes file = ReadFileBytes("items.txt", std::move(buffer));
        EXPECT_EQ(file.status, LineFileStatus::ok);
        EXPECT_EQ(file.bytes, bytes);
        buffer = std::move(file.bytes);
    }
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

TEST_F(LineFileTest, LeftoverTemporaryFilesGoAtOnceHereAndBesideLinkTargets) {
    // Left by killed writes, however young: the folder's lock keeps out any other writer.
    WriteBytes(".varnwatch-a1B2c3", "1half\n");
    WriteBytes(".varnwatch-fresh1", "1new\n");
    // Not of that shape, or not a plain file: stay.
    const std::string others[] = {".varnwatch-notes.txt", ".varnwatch-abc", "varnwatch-abcdef",
                                  "websites.txt", ".varnwatch.lock"};
    for (const std::string& name : others) WriteBytes(name, "x\n");
    std::filesystem::create_directory(".varnwatch-folder");
    std::filesystem::create_symlink("websites.txt", ".varnwatch-link00");

    // A write through a linked item file or list stages beside the link's target.
    std::filesystem::create_directory("linked");
    WriteBytes("linked/site.txt", "1a\n");
    std::filesystem::create_symlink("linked/site.txt", "site.txt");
    WriteBytes("linked/.varnwatch-Xy12Z9", "1half\n");
    WriteBytes("linked/.varnwatch-notes.txt", "x\n");
    // A folder that another program works in: its program is writing there.
    std::filesystem::create_directory("busy");
    WriteBytes("busy/list.txt", "a\n");
    std::filesystem::create_symlink("busy/list.txt", "other.txt");
    WriteBytes("busy/.varnwatch-inuse1", "1writing\n");
    const FolderLock busyLock("busy");
    ASSERT_EQ(busyLock.outcome(), FolderLock::Outcome::held);
    // Only links of the program's own files (".txt") lead to its writes.
    std::filesystem::create_directory("unrelated");
    WriteBytes("unrelated/notes", "x\n");
    std::filesystem::create_symlink("unrelated/notes", "notes");
    WriteBytes("unrelated/.varnwatch-qwerty", "x\n");

    EXPECT_EQ(RemoveLeftoverTemporaryFiles("."), 3);
    EXPECT_FALSE(std::filesystem::exists(".varnwatch-a1B2c3"));
    EXPECT_FALSE(std::filesystem::exists(".varnwatch-fresh1"));
    EXPECT_FALSE(std::filesystem::exists("linked/.varnwatch-Xy12Z9"));
    for (const std::string& name : others) EXPECT_TRUE(std::filesystem::exists(name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(".varnwatch-folder"));
    EXPECT_TRUE(std::filesystem::is_symlink(".varnwatch-link00"));
    EXPECT_TRUE(std::filesystem::exists("linked/.varnwatch-notes.txt"));
    EXPECT_EQ(ReadBytes("linked/site.txt"), "1a\n");
    EXPECT_TRUE(std::filesystem::exists("busy/.varnwatch-inuse1"));
    EXPECT_TRUE(std::filesystem::exists("unrelated/.varnwatch-qwerty"));
}
