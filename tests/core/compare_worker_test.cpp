#include "watch/compare_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/gate.h"

namespace {

using namespace std::chrono_literals;

// What was compared, on which thread, from any thread that compares.
class Record {
public:
    void Add(size_t site, std::string page) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pages[site].push_back(std::move(page));
        m_threads[site] = std::this_thread::get_id();
    }
    std::map<size_t, std::vector<std::string>> Pages() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pages;
    }
    std::thread::id ThreadOf(size_t site) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads.at(site);
    }

private:
    std::mutex m_mutex;
    std::map<size_t, std::vector<std::string>> m_pages;
    std::map<size_t, std::thread::id> m_threads;
};

// Holds the compare of page 0 on whichever thread takes it until the test lets it go, so
// that a test knows the worker is busy.
struct FirstPageHeld {
    Gate started;
    Gate release;
    // Whether page 0 was let go within the limit; true for every other page.
    bool HoldIfFirst(size_t site) {
        if (site != 0) return true;
        started.Open();
        return release.WaitOpen(10s);
    }
};

TEST(CompareWorkerTest, ComparesEveryPageOnceAndOnAThreadOfItsOwnWhileTheyAreHandedIn) {
    Record record;
    Gate firstCompared;
    CompareWorker worker(
        [&](size_t site, std::string page) {
            record.Add(site, std::move(page));
            if (site == 0) firstCompared.Open();
        },
        1024);
    worker.Hand(0, "");
    ASSERT_TRUE(firstCompared.WaitOpen(10s));
    EXPECT_NE(record.ThreadOf(0), std::this_thread::get_id());
    for (size_t site = 1; site < 100; ++site) worker.Hand(site, std::string(site, 'x'));
    worker.Finish();
    const auto pages = record.Pages();
    ASSERT_EQ(pages.size(), 100u);
    for (const auto& [site, page] : pages) {
        EXPECT_EQ(page, std::vector<std::string>{std::string(site, 'x')}) << site;
    }
    // Finished means finished: a second Finish has nothing to wait for.
    worker.Finish();
    EXPECT_EQ(record.Pages().size(), 100u);
}

// Pages that arrive together at the end of the downloads are compared on both threads:
// the worker's page here ends only once the pages behind it are compared elsewhere.
TEST(CompareWorkerTest, FinishComparesThePagesWaitingBesideTheWorker) {
    Record record;
    FirstPageHeld held;
    std::atomic<bool> releasedInTime{false};
    CompareWorker worker(
        [&](size_t site, std::string page) {
            if (site == 0) releasedInTime = held.HoldIfFirst(site);
            if (site == 2) held.release.Open();
            record.Add(site, std::move(page));
        },
        1024);
    worker.Hand(0, "a");
    ASSERT_TRUE(held.started.WaitOpen(10s));
    worker.Hand(1, "b");
    worker.Hand(2, "c");
    worker.Finish();
    EXPECT_TRUE(releasedInTime);
    EXPECT_EQ(record.Pages().size(), 3u);
    EXPECT_NE(record.ThreadOf(0), std::this_thread::get_id());
    EXPECT_EQ(record.ThreadOf(1), std::this_thread::get_id());
    EXPECT_EQ(record.ThreadOf(2), std::this_thread::get_id());
}

TEST(CompareWorkerTest, AFailedCompareEndsWhatIsBeingComparedDropsTheRestAndIsThrownByFinish) {
    Record record;
    FirstPageHeld held;
    CompareWorker worker(
        [&](size_t site, std::string page) {
            held.HoldIfFirst(site);
            if (site == 1) {
                held.release.Open();
                throw std::runtime_error("out of memory");
            }
            record.Add(site, std::move(page));
        },
        1024);
    worker.Hand(0, "a");
    ASSERT_TRUE(held.started.WaitOpen(10s));
    worker.Hand(1, "b");  // compared, and thrown, by Finish while the worker holds page 0
    worker.Hand(2, "c");
    EXPECT_THROW(worker.Finish(), std::runtime_error);
    // The worker's page had ended before Finish gave up.
    EXPECT_EQ(record.Pages().count(0), 1u);
    // Pages handed in after the failure are dropped rather than waited for.
    worker.Hand(3, std::string(4096, 'd'));
    EXPECT_THROW(worker.Finish(), std::runtime_error);
    EXPECT_EQ(record.Pages().count(1), 0u);
    EXPECT_EQ(record.Pages().count(3), 0u);
}

TEST(CompareWorkerTest, WhileThePagesWaitingHoldTooMuchHandComparesTheOldestItself) {
    Record record;
    FirstPageHeld held;
    CompareWorker worker(
        [&](size_t site, std::string page) {
            held.HoldIfFirst(site);
            record.Add(site, std::move(page));
        },
        10);
    worker.Hand(0, "busy");  // taken by the worker and held there
    ASSERT_TRUE(held.started.WaitOpen(10s));
    worker.Hand(1, std::string(8, 'w'));  // waits in the queue behind it
    worker.Hand(2, std::string(8, 'v'));  // 8 + 8 waiting would be more than 10
    // Page 1 was compared here, not held until the worker could take it.
    EXPECT_EQ(record.Pages().count(1), 1u);
    EXPECT_EQ(record.ThreadOf(1), std::this_thread::get_id());
    EXPECT_EQ(record.Pages().count(0), 0u);
    held.release.Open();
    worker.Finish();
    EXPECT_EQ(record.Pages().size(), 3u);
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
    FirstPageHeld held;
    std::atomic<int> compared{0};
    {
        CompareWorker worker(
            [&](size_t site, std::string) {
                held.HoldIfFirst(site);
                ++compared;
            },
            1024);
        worker.Hand(0, "a");
        worker.Hand(1, "b");
        worker.Hand(2, "c");
        ASSERT_TRUE(held.started.WaitOpen(10s));
        held.release.Open();
    }
    EXPECT_GE(compared, 1);
}

}  // namespace
