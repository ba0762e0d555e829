// Replacing files so that each one is always whole, old or new.
#include "watch/durable_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/killed_writer.h"
#include "tests/support/temp_dir_test.h"

namespace {

// Counts entries of the working directory whose name starts with kTemporaryFilePrefix; rfind from
// position 0 can only match at the very start, so a name holding the prefix further in is not
// counted.
int TemporaryFilesHere() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().filename().string().rfind(kTemporaryFilePrefix, 0) == 0) ++count;
    }
    return count;
}

// Two versions of one file, of different lengths, that cannot be mistaken for each other.
std::string Version(int file, char which) {
    // Each version is one repeated letter and a newline, so a torn or mixed file matches neither;
    // for file 2, 'a' is 4000 + 1994 = 5994 letters and 'b' is 503 more, 6497.
    return std::string(4000 + file * 997 + (which == 'b' ? 503 : 0), which) + "\n";
}

}  // namespace

class DurableWriteTest : public TempDirTest {};

// Stage writes each file's bytes into a temporary at once but leaves the target as it was, so the
// old a.txt and the missing b.txt are still seen until Commit renames both in.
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
        // An empty vector from Commit means no file failed, and a committed PendingWrites holds
        // nothing more.
        EXPECT_TRUE(writes.Commit().empty());
        EXPECT_TRUE(writes.empty());
    }
    EXPECT_EQ(ReadBytes("a.txt"), "new a\n");
    EXPECT_EQ(ReadBytes("b.txt"), "new b\n");
    EXPECT_EQ(TemporaryFilesHere(), 0);
    {
        // Destroyed with a file still staged and no Commit: its temporary goes with it and a.txt
        // keeps its last committed bytes.
        PendingWrites abandoned;
        std::string error;
        ASSERT_TRUE(abandoned.Stage("a.txt", "never\n", error)) << error;
    }
    EXPECT_EQ(ReadBytes("a.txt"), "new a\n");
    EXPECT_EQ(TemporaryFilesHere(), 0);
}

// Commit does not stop at a failed rename: it gives one Failure naming the path, in a message that
// also names it, writes the other file, and removes the failed file's temporary as well.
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

// For each point, KillWriterAt kills the writer the nth time it gets there; with all six staged
// first, a kill at temporarySynced #3 finds files 0 and 1 renamed (2 new) and the temporaries of
// files 2 to 5 left (6 - 3 + 1 = 4).
TEST_F(DurableWriteTest, AKillAtAnyMomentLeavesEveryFileWholeOldOrNew) {
    constexpr int kFiles = 6;
    // Where the writer of all files together is killed, and how many of them were new
    // by then (all are staged before the first is committed).
    struct Stop {
        WritePoint point;
        int (*newFiles)(int nth);
        int (*temporariesLeft)(int nth);
    };
    const Stop stops[] = {
        {WritePoint::temporaryCreated, [](int) { return 0; }, [](int nth) { return nth; }},
        {WritePoint::temporaryWritten, [](int) { return 0; }, [](int nth) { return nth; }},
        {WritePoint::temporarySynced, [](int nth) { return nth - 1; },
         [](int nth) { return kFiles - nth + 1; }},
        {WritePoint::renamed, [](int nth) { return nth; }, [](int nth) { return kFiles - nth; }},
        {WritePoint::directorySynced, [](int) { return kFiles; }, [](int) { return 0; }},
    };
    // Stage results and Commit failures are ignored here; every check below reads the files on
    // disk instead.
    const auto writeAll = [] {
        PendingWrites writes;
        std::string error;
        for (int file = 0; file < kFiles; ++file) {
            writes.Stage("f" + std::to_string(file) + ".txt", Version(file, 'b'), error);
        }
        writes.Commit();
    };
    for (const Stop& stop : stops) {
        int nth = 1;
        // The loop stops once KillWriterAt returns false; for per-file points the checks after it
        // expect that at nth = kFiles + 1.
        for (;; ++nth) {
            for (int file = 0; file < kFiles; ++file) {
                // Every round starts again from all old versions, since the previous killed run
                // may have renamed some new ones in.
                WriteBytes("f" + std::to_string(file) + ".txt", Version(file, 'a'));
            }
            if (!KillWriterAt(stop.point, nth, writeAll)) break;
            const std::string where =
                std::string("killed at ") + WritePointName(stop.point) + " #" + std::to_string(nth);
            int newFiles = 0;
            for (int file = 0; file < kFiles; ++file) {
                const std::string bytes = ReadBytes("f" + std::to_string(file) + ".txt");
                EXPECT_TRUE(bytes == Version(file, 'a') || bytes == Version(file, 'b'))
                    << where << ", file " << file << ": " << bytes.size() << " bytes";
                if (bytes == Version(file, 'b')) ++newFiles;
            }
            EXPECT_EQ(newFiles, stop.newFiles(nth)) << where;
            // What the killed writer left behind is exactly what the start-up clean-up takes.
            EXPECT_EQ(RemoveLeftoverTemporaryFiles("."), stop.temporariesLeft(nth)) << where;
            EXPECT_EQ(TemporaryFilesHere(), 0) << where;
        }
        // Every point is passed at least once, and a point of each file once per file.
        EXPECT_GT(nth, 1) << "never passed " << WritePointName(stop.point);
        // directorySynced is not passed once per file, so for it only the "at least once" check
        // above applies.
        if (stop.point != WritePoint::directorySynced) {
            EXPECT_EQ(nth, kFiles + 1) << WritePointName(stop.point);
        }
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
        // The link is followed: linked.txt is refused as its FIFO target is, and folder.txt gets
        // the directory error, each in the form "can't replace file 'fifo.txt': not a regular
        // file".
        EXPECT_EQ(error, "can't replace file '" + name + "': " + why);
        EXPECT_TRUE(writes.empty());
        EXPECT_FALSE(WriteFileAtomically(name, "1item\n", error)) << name;
    }
    EXPECT_TRUE(std::filesystem::is_fifo("fifo.txt"));
    EXPECT_TRUE(std::filesystem::is_fifo("elsewhere/fifo"));
    EXPECT_TRUE(std::filesystem::is_symlink("linked.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink("folder.txt"));
    EXPECT_EQ(TemporaryFilesHere(), 0);
    // The only entry in elsewhere must be the FIFO itself, so no temporary was made beside the
    // link's target.
    int inElsewhere = 0;
    for (const auto& entry : std::filesystem::directory_iterator("elsewhere")) {
        (void)entry;
        ++inElsewhere;
    }
    EXPECT_EQ(inElsewhere, 1);
}
