// One program per data folder: the lock, and a second start's request to the first.
#include "watch/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <future>

#include "tests/support/temp_dir_test.h"
#include "tests/support/wait_until.h"
#include "watch/front_requests.h"

extern char** environ;

using LockOutcome = FolderLock::Outcome;

class FolderLockTest : public TempDirTest {};

TEST_F(FolderLockTest, OneHolderAtATimeAndTheFolderIsFreeWhenItGoes) {
    EXPECT_FALSE(FolderInUse("."));
    {
        const FolderLock first(".");
        ASSERT_EQ(first.outcome(), LockOutcome::held) << first.error();
        EXPECT_TRUE(FolderInUse("."));
        const FolderLock second(".");
        EXPECT_EQ(second.outcome(), LockOutcome::heldElsewhere);
        // A folder beside it is another folder.
        std::filesystem::create_directory("other");
        EXPECT_EQ(FolderLock("other").outcome(), LockOutcome::held);
    }
    EXPECT_FALSE(FolderInUse("."));
    EXPECT_EQ(FolderLock(".").outcome(), LockOutcome::held);
    // The lock file is no item file and no temporary file.
    EXPECT_TRUE(std::filesystem::is_regular_file(kFolderLockFile));
}

TEST_F(FolderLockTest, AKilledHolderLeavesTheFolderFree) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const FolderLock lock(".");
        const char held = lock.outcome() == LockOutcome::held ? 'y' : 'n';
        if (::write(ready[1], &held, 1) == 1) {
            for (;;) ::pause();
        }
        ::_exit(1);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(FolderLock(".").outcome(), LockOutcome::heldElsewhere);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The lock file is still there; it no longer matters.
    EXPECT_TRUE(std::filesystem::exists(kFolderLockFile));
    EXPECT_EQ(FolderLock(".").outcome(), LockOutcome::held);
}

TEST_F(FolderLockTest, AProgramStartedByTheHolderDoesNotKeepTheLock) {
    // The browser is started from the program and may outlive it.
    pid_t browser = 0;
    {
        const FolderLock lock(".");
        ASSERT_EQ(lock.outcome(), LockOutcome::held);
        char sleep[] = "sleep", seconds[] = "60";
        char* argv[] = {sleep, seconds, nullptr};
        ASSERT_EQ(::posix_spawnp(&browser, "sleep", nullptr, nullptr, argv, environ), 0);
    }
    // The started program may still hold the file for a moment while it drops the
    // files marked close-on-exec; one that kept it would hold it for its whole minute.
    WaitUntil([] { return FolderLock(".").outcome() == LockOutcome::held; });
    const LockOutcome next = FolderLock(".").outcome();
    ::kill(browser, SIGKILL);
    ::waitpid(browser, nullptr, 0);
    EXPECT_EQ(next, LockOutcome::held);
}

TEST_F(FolderLockTest, ALockFileThatCannotBeMadeIsAFailureWithItsReason) {
    std::filesystem::create_directory("folder");
    std::filesystem::create_directory("folder/.varnwatch.lock");
    std::filesystem::create_directory("linked");
    std::filesystem::create_symlink("elsewhere", "linked/.varnwatch.lock");
    for (const std::string folder : {"folder", "linked", "missing"}) {
        const FolderLock lock(folder);
        EXPECT_EQ(lock.outcome(), LockOutcome::failed) << folder;
        EXPECT_NE(lock.error().find(folder + "/.varnwatch.lock"), std::string::npos)
            << lock.error();
    }
    EXPECT_FALSE(std::filesystem::exists("elsewhere"));
}

class FrontRequestsTest : public TempDirTest {
protected:
    // Asks as a second start would, while this side answers as the running program.
    bool AskWhileAnswering(FrontRequestListener& listener, bool cameToFront, int& answered) {
        std::future<bool> asked = std::async(
            std::launch::async, [] { return AskToComeToFront(".", std::chrono::seconds(20)); });
        answered = 0;
        while (asked.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            answered += listener.AnswerRequests([&] { return cameToFront; });
        }
        return asked.get();
    }
};

TEST_F(FrontRequestsTest, ASecondStartLearnsWhetherTheWindowCameToTheFront) {
    FrontRequestListener listener(".");
    ASSERT_TRUE(listener.listening());
    int answered = 0;
    EXPECT_TRUE(AskWhileAnswering(listener, true, answered));
    EXPECT_EQ(answered, 1);
    // A window still hidden behind the first pass cannot come forward.
    EXPECT_FALSE(AskWhileAnswering(listener, false, answered));
    EXPECT_EQ(answered, 1);
    // Nothing waiting: answers nothing, at once.
    EXPECT_EQ(listener.AnswerRequests([] { return true; }), 0);
}

TEST_F(FrontRequestsTest, WithoutAnAnswerASecondStartHearsNo) {
    // Nobody listens.
    EXPECT_FALSE(AskToComeToFront(".", std::chrono::seconds(20)));
    // A program that listens but does not answer in time.
    {
        FrontRequestListener silent(".");
        ASSERT_TRUE(silent.listening());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(AskToComeToFront(".", std::chrono::milliseconds(200)));
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    }
    // The socket goes with the listener.
    EXPECT_FALSE(std::filesystem::exists(kFrontRequestSocket));
}

TEST_F(FrontRequestsTest, ASocketLeftByAKilledProgramIsReplaced) {
    // Bound and closed without removing it, as a kill leaves it.
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, kFrontRequestSocket);
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(left);
    EXPECT_FALSE(AskToComeToFront(".", std::chrono::seconds(20)));

    FrontRequestListener listener(".");
    ASSERT_TRUE(listener.listening());
    int answered = 0;
    EXPECT_TRUE(AskWhileAnswering(listener, true, answered));
}

TEST_F(FrontRequestsTest, AFileOfThatNameIsNotTouched) {
    WriteBytes(kFrontRequestSocket, "mine\n");
    {
        const FrontRequestListener listener(".");
        EXPECT_FALSE(listener.listening());
    }
    EXPECT_EQ(ReadBytes(kFrontRequestSocket), "mine\n");
    EXPECT_FALSE(AskToComeToFront(".", std::chrono::seconds(20)));
}
