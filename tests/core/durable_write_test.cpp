// Replacing files so that each one is always whole, old or new.
#include "watch/durable_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/support/temp_dir_test.h"

namespace {

int TemporaryFilesHere() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().filename().string().rfind(kTemporaryFilePrefix, 0) == 0) ++count;
    }
    return count;
}

// Two versions of one file, of different lengths, that cannot be mistaken for each other.
std::string Version(int file, char which) {
    return std::string(40000 + file * 997 + (which == 'b' ? 5003 : 0), which) + "\n";
}

}  // namespace

class DurableWriteTest : public TempDirTest {};

TEST_F(DurableWriteTest, StagedFilesAppearOnlyAtCommitAndVanishWithoutIt) {
    WriteBytes("a.txt", "old a\n");
    {
        PendingWrites writes;
        std::string error;
        ASSERT_TRUE(writes.Stage("a.txt", "new a\n", error)) << error;
        ASSERT_TRUE(writes.Stage("b.txt", "new b\n", error)) << error;
        EXPECT_EQ(ReadBytes("a.txt"), "old a\n");
        EXPECT_FALSE(std::filesystem::exists("b.txt"));
        EXPECT_EQ(TemporaryFilesHere(), 2);
        EXPECT_TRUE(writes.Commit().empty());
        EXPECT_TRUE(writes.empty());
    }
    EXPECT_EQ(ReadBytes("a.txt"), "new a\n");
    EXPECT_EQ(ReadBytes("b.txt"), "new b\n");
    EXPECT_EQ(TemporaryFilesHere(), 0);
    {
        PendingWrites abandoned;
        std::string error;
        ASSERT_TRUE(abandoned.Stage("a.txt", "never\n", error)) << error;
    }
    EXPECT_EQ(ReadBytes("a.txt"), "new a\n");
    EXPECT_EQ(TemporaryFilesHere(), 0);
}

TEST_F(DurableWriteTest, AFileThatCannotBeReplacedIsToldAndTheOthersAreWritten) {
    PendingWrites writes;
    std::string error;
    ASSERT_TRUE(writes.Stage("dir.txt", "x\n", error)) << error;
    ASSERT_TRUE(writes.Stage("ok.txt", "y\n", error)) << error;
    // Made a folder after it was staged: the rename is what fails.
    std::filesystem::create_directory("dir.txt");
    WriteBytes("dir.txt/inside", "kept\n");
    const std::vector<PendingWrites::Failure> failures = writes.Commit();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, "dir.txt");
    EXPECT_NE(failures[0].message.find("dir.txt"), std::string::npos) << failures[0].message;
    EXPECT_TRUE(std::filesystem::is_directory("dir.txt"));
    EXPECT_EQ(ReadBytes("ok.txt"), "y\n");
    EXPECT_EQ(TemporaryFilesHere(), 0);
}

TEST_F(DurableWriteTest, AKillAtAnyMomentLeavesEveryFileWholeOldOrNew) {
    constexpr int kFiles = 12;
    std::mt19937 random(20261215);
    for (int round = 0; round < 12; ++round) {
        for (int file = 0; file < kFiles; ++file) {
            WriteBytes("f" + std::to_string(file) + ".txt", Version(file, 'a'));
        }
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // Writes all files together, again and again, switching versions each time.
            for (char which = 'b';; which = which == 'a' ? 'b' : 'a') {
                PendingWrites writes;
                std::string error;
                for (int file = 0; file < kFiles; ++file) {
                    writes.Stage("f" + std::to_string(file) + ".txt", Version(file, which), error);
                }
                writes.Commit();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 60));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        for (int file = 0; file < kFiles; ++file) {
            const std::string bytes = ReadBytes("f" + std::to_string(file) + ".txt");
            EXPECT_TRUE(bytes == Version(file, 'a') || bytes == Version(file, 'b'))
                << "round " << round << ", file " << file << ": " << bytes.size() << " bytes";
        }
        // What the killed writer left behind is exactly what the start-up clean-up takes.
        RemoveLeftoverTemporaryFiles(".");
        EXPECT_EQ(TemporaryFilesHere(), 0);
    }
}

TEST_F(DurableWriteTest, OnlyARegularFileOrNoneIsReplaced) {
    // Renamed over, a FIFO or a folder would be gone, and through a link to a device
    // root would replace the device itself.
    ASSERT_EQ(::mkfifo("fifo.txt", 0600), 0);
    std::filesystem::create_directory("elsewhere");
    ASSERT_EQ(::mkfifo("elsewhere/fifo", 0600), 0);
    std::filesystem::create_symlink("elsewhere/fifo", "linked.txt");
    std::filesystem::create_directory_symlink("elsewhere", "folder.txt");
    const std::pair<std::string, std::string> cases[] = {
        {"fifo.txt", "not a regular file"},
        {"linked.txt", "not a regular file"},
        {"folder.txt", "Is a directory"},
    };
    for (const auto& [name, why] : cases) {
        std::string error;
        PendingWrites writes;
        EXPECT_FALSE(writes.Stage(name, "1item\n", error)) << name;
        EXPECT_EQ(error, "can't replace file '" + name + "': " + why);
        EXPECT_TRUE(writes.empty());
        EXPECT_FALSE(WriteFileAtomically(name, "1item\n", error)) << name;
    }
    EXPECT_TRUE(std::filesystem::is_fifo("fifo.txt"));
    EXPECT_TRUE(std::filesystem::is_fifo("elsewhere/fifo"));
    EXPECT_TRUE(std::filesystem::is_symlink("linked.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink("folder.txt"));
    EXPECT_EQ(TemporaryFilesHere(), 0);
    int inElsewhere = 0;
    for (const auto& entry : std::filesystem::directory_iterator("elsewhere")) {
        (void)entry;
        ++inElsewhere;
    }
    EXPECT_EQ(inElsewhere, 1);
}
