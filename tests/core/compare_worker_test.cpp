#include "watch/compare_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/gate.h"

namespace {

using namespace std::chrono_literals;

TEST(CompareWorkerTest, ComparesEveryPageInTheOrderHandedInOnAThreadOfItsOwn) {
    std::vector<std::pair<size_t, std::string>> compared;
    std::thread::id comparedOn;
    CompareWorker worker(
        [&](size_t site, std::string page) {
            comparedOn = std::this_thread::get_id();
            compared.emplace_back(site, std::move(page));
        },
        1024);
    for (size_t site = 0; site < 100; ++site) worker.Hand(site, std::string(site, 'x'));
    worker.Finish();
    ASSERT_EQ(compared.size(), 100u);
    for (size_t site = 0; site < 100; ++site) {
        EXPECT_EQ(compared[site].first, site);
        EXPECT_EQ(compared[site].second, std::string(site, 'x'));
    }
    EXPECT_NE(comparedOn, std::this_thread::get_id());
    // Finished means finished: a second Finish has nothing to wait for.
    worker.Finish();
}

TEST(CompareWorkerTest, AFailedCompareDropsThePagesAfterItAndIsThrownByFinish) {
    std::vector<size_t> compared;
    Gate release;
    CompareWorker worker(
        [&](size_t site, std::string) {
            if (site == 0) release.WaitOpen(10s);
            if (site == 1) throw std::runtime_error("out of memory");
            compared.push_back(site);
        },
        1024);
    worker.Hand(0, "a");
    worker.Hand(1, "b");
    worker.Hand(2, "c");
    release.Open();
    EXPECT_THROW(worker.Finish(), std::runtime_error);
    // Pages handed in after the failure are dropped rather than waited for.
    worker.Hand(3, std::string(4096, 'd'));
    EXPECT_THROW(worker.Finish(), std::runtime_error);
    EXPECT_EQ(compared, std::vector<size_t>{0});
}

TEST(CompareWorkerTest, HandWaitsWhileThePagesWaitingHoldTooMuch) {
    Gate release;
    std::atomic<int> compared{0};
    CompareWorker worker(
        [&](size_t site, std::string) {
            if (site == 0) release.WaitOpen(10s);
            ++compared;
        },
        10);
    worker.Hand(0, "busy");               // taken by the worker and held there
    worker.Hand(1, std::string(8, 'w'));  // waits in the queue behind it
    std::atomic<bool> handed{false};
    std::thread hander([&] {
        worker.Hand(2, std::string(8, 'w'));  // 8 + 8 waiting is more than 10
        handed = true;
    });
    // Showing that something does not happen needs a fixed wait; a slow machine can only
    // make this check pass where it should fail, never the other way.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(handed);
    release.Open();
    hander.join();
    EXPECT_TRUE(handed);
    worker.Finish();
    EXPECT_EQ(compared, 3);
}

TEST(CompareWorkerTest, APageLargerThanTheLimitAloneIsTakenOnceTheQueueIsEmpty) {
    std::atomic<size_t> bytes{0};
    CompareWorker worker([&](size_t, std::string page) { bytes += page.size(); }, 10);
    worker.Hand(0, std::string(100, 'x'));
    worker.Hand(1, std::string(100, 'y'));
    worker.Finish();
    EXPECT_EQ(bytes, 200u);
}

TEST(CompareWorkerTest, GoingAwayLetsThePageBeingComparedFinishAndDoesNotWaitForTheRest) {
    Gate started;
    Gate release;
    std::atomic<int> compared{0};
    {
        CompareWorker worker(
            [&](size_t site, std::string) {
                if (site == 0) {
                    started.Open();
                    release.WaitOpen(10s);
                }
                ++compared;
            },
            1024);
        worker.Hand(0, "a");
        worker.Hand(1, "b");
        worker.Hand(2, "c");
        ASSERT_TRUE(started.WaitOpen(10s));
        release.Open();
    }
    EXPECT_GE(compared, 1);
}

}  // namespace
