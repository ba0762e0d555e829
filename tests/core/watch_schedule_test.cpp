// When passes run and when the user is told, as one table of event sequences.
#include "watch/watch_schedule.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

Alert Change(const std::string& address, const std::string& fileName = "") {
    ChangeAlert alert{address, fileName.empty() ? address + ".txt" : fileName, {}};
    alert.changes.listed.push_back({0, "alt", "neu"});
    return alert;
}
Alert Failures(const std::vector<std::string>& addresses) {
    FailureAlert alert;
    for (const std::string& address : addresses) {
        alert.failed.push_back({address, {DownloadFailure::Reason::refused, 0, {}}});
    }
    return alert;
}
std::string Name(const Alert& alert) {
    if (const auto* change = std::get_if<ChangeAlert>(&alert)) return "change " + change->address;
    if (const auto* failures = std::get_if<FailureAlert>(&alert)) {
        std::string name = "failures";
        for (const FailedSite& site : failures->failed) name += " " + site.address;
        return name;
    }
    return "frameset " + std::get<FramesetAlert>(alert).address;
}

// Lets the countdown run out: 60 minutes of ticks.
bool RunOutTheHour(WatchSchedule& schedule) {
    bool due = false;
    for (int second = 0; second < 3600; ++second) due = schedule.Tick() || due;
    return due;
}

}  // namespace

TEST(WatchScheduleTest, CountdownShowsSixtyNotZeroAndRunsOutOnTheHour) {
    WatchSchedule schedule;
    schedule.PassBegins();
    EXPECT_FALSE(schedule.Tick());
    EXPECT_EQ(schedule.MinutesLeft(), 59);
    EXPECT_EQ(schedule.SecondsLeft(), 59);
    for (int i = 0; i < 59; ++i) schedule.Tick();
    EXPECT_EQ(schedule.MinutesLeft(), 58);
    EXPECT_EQ(schedule.SecondsLeft(), 60);
    schedule.SetTimeLeft(0, 1);
    EXPECT_TRUE(schedule.Tick());
    EXPECT_TRUE(schedule.PassDue());
    EXPECT_EQ(schedule.MinutesLeft(), 59);
    EXPECT_EQ(schedule.SecondsLeft(), 60);
}

// Each case is a story of events; at its end the test checks what may happen now.
struct Story {
    const char* what;
    std::function<void(WatchSchedule&)> events;
    bool mayStartPass;
    bool passDue;
    // The alerts that are told now, one after the other, each answered at once.
    std::vector<std::string> toldNow;
};

TEST(WatchScheduleTest, WhatMayHappenAfterEachStory) {
    const Story stories[] = {
        {"alerts wait for the pass that found them to end",
         [](WatchSchedule& s) {
             s.PassBegins();
             s.Queue({Change("a"), Change("b")});
         },
         false,
         false,
         {}},
        {"after the pass they are told in order",
         [](WatchSchedule& s) {
             s.PassBegins();
             s.Queue({Change("a"), Change("b")});
             s.PassEnds();
         },
         true,
         false,
         {"change a", "change b"}},
        {"the hour runs out while a change dialog waits: the pass may run",
         [](WatchSchedule& s) {
             s.Queue({Change("a")});
             ASSERT_TRUE(s.TakeAlert());
             s.DialogOpened();
             ASSERT_TRUE(RunOutTheHour(s));
         },
         true,
         true,
         {}},
        {"a pass found during another's alerts queues behind the one on screen",
         [](WatchSchedule& s) {
             s.Queue({Change("a"), Change("b")});
             ASSERT_TRUE(s.TakeAlert());
             s.DialogOpened();
             s.PassBegins();
             s.Queue({Change("c")});
             s.PassEnds();
             EXPECT_FALSE(s.MayShowAlert());  // never a dialog inside another's answer
             s.DialogClosed();
             s.AlertAnswered();
         },
         true,
         false,
         {"change b", "change c"}},
        {"the hour runs out while the items window is open: the pass may run",
         [](WatchSchedule& s) {
             s.ItemsWindowOpened("a.txt");
             ASSERT_TRUE(RunOutTheHour(s));
         },
         true,
         true,
         {}},
        {"changes found while the items window is open wait until it closes",
         [](WatchSchedule& s) {
             s.ItemsWindowOpened("a.txt");
             s.PassBegins();
             s.Queue({Change("b")});
             s.PassEnds();
             EXPECT_FALSE(s.MayShowAlert());
             s.ItemsWindowClosed("a.txt");
         },
         true,
         false,
         {"change b"}},
        {"any other dialog or box holds the alerts back",
         [](WatchSchedule& s) {
             s.DialogOpened();
             s.Queue({Change("a")});
         },
         true,
         false,
         {}},
        {"a newer pass's failures replace what a list nobody has seen said",
         [](WatchSchedule& s) {
             s.Queue({Change("a"), Failures({"x", "y"})}, {"a", "x", "y"});
             s.Queue({Change("b"), Failures({"y", "z"})}, {"b", "x", "y", "z"});
         },
         true,
         false,
         {"change a", "change b", "failures y z"}},
        {"a site checked alone joins the waiting list, and one that came back leaves it",
         [](WatchSchedule& s) {
             s.Queue({Failures({"x", "y"})}, {"x", "y", "z"});
             s.Queue({Failures({"z"})}, {"z"});
             s.Queue({}, {"x"});
         },
         true,
         false,
         {"failures y z"}},
        {"a pass without failures drops a list nobody has seen",
         [](WatchSchedule& s) {
             s.Queue({Failures({"x"})}, {"x"});
             s.Queue({Change("a")}, {"a", "x"});
         },
         true,
         false,
         {"change a"}},
        {"close while alerts wait and none is on screen: they are dropped",
         [](WatchSchedule& s) {
             s.Queue({Change("a")});
             EXPECT_EQ(s.CloseRequested(), WatchSchedule::Close::now);
         },
         false,
         false,
         {}},
        {"close while a dialog is on screen waits for its answer, the rest are dropped",
         [](WatchSchedule& s) {
             s.Queue({Change("a"), Change("b")});
             ASSERT_TRUE(s.TakeAlert());
             EXPECT_EQ(s.CloseRequested(), WatchSchedule::Close::afterAnswer);
             s.AlertAnswered();
         },
         false,
         false,
         {}},
        {"a dialog left open for hours: one waiting alert per site, the newest",
         [](WatchSchedule& s) {
             s.Queue({Change("a"), Change("b")});
             ASSERT_TRUE(s.TakeAlert());  // a is on screen
             s.DialogOpened();
             for (int hour = 0; hour < 8; ++hour) s.Queue({Change("a"), Change("b"), Change("c")});
             EXPECT_EQ(s.AlertsWaiting(), 3u);
             s.DialogClosed();
             s.AlertAnswered();
         },
         true,
         false,
         {"change a", "change b", "change c"}},
        {"two sites that share an item file are told site by site; a newer pass replaces "
         "only the same site's",
         [](WatchSchedule& s) {
             s.Queue({Change("/sh/a", "sha.txt"), Change("/sha", "sha.txt")});
             EXPECT_EQ(s.AlertsWaiting(), 2u);
             s.Queue({Change("/sh/a", "sha.txt")});
             EXPECT_EQ(s.AlertsWaiting(), 2u);
         },
         true,
         false,
         {"change /sha", "change /sh/a"}},
        {"close while a box of the program is open waits for it",
         [](WatchSchedule& s) {
             s.DialogOpened();
             s.Queue({Change("a")});
             EXPECT_EQ(s.CloseRequested(), WatchSchedule::Close::afterDialogs);
             s.DialogClosed();
             EXPECT_EQ(s.CloseRequested(), WatchSchedule::Close::now);
         },
         false,
         false,
         {}},
        {"close while a box of the program is open waits for it",
         [](WatchSchedule& s) {
             s.DialogOpened();
             s.Queue({Change("a")});
             EXPECT_EQ(s.CloseRequested(), WatchSchedule::Close::afterDialogs);
             s.DialogClosed();
             EXPECT_EQ(s.CloseRequested(), WatchSchedule::Close::now);
         },
         false,
         false,
         {}},
        {"close during a pass waits for the pass",
         [](WatchSchedule& s) {
             s.PassBegins();
             EXPECT_EQ(s.CloseRequested(), WatchSchedule::Close::afterPass);
             s.Queue({Change("a")});
             s.PassEnds();
         },
         false,
         false,
         {}},
        {"a pass asked for during a pass runs after it",
         [](WatchSchedule& s) {
             s.RecheckBegins();
             s.RequestPass();
         },
         false,
         true,
         {}},
    };
    for (const Story& story : stories) {
        WatchSchedule schedule;
        story.events(schedule);
        EXPECT_EQ(schedule.MayStartPass(), story.mayStartPass) << story.what;
        EXPECT_EQ(schedule.PassDue(), story.passDue) << story.what;
        std::vector<std::string> told;
        while (std::optional<Alert> alert = schedule.TakeAlert()) {
            told.push_back(Name(*alert));
            schedule.AlertAnswered();
        }
        EXPECT_EQ(told, story.toldNow) << story.what;
    }
}

TEST(WatchScheduleTest, AListOnScreenIsBroughtUpToDateInPlaceAndNeverEmptied) {
    WatchSchedule schedule;
    schedule.Queue({Failures({"x", "y"})}, {"x", "y"});
    ASSERT_TRUE(schedule.TakeAlert());
    std::optional<FailureAlert> replacement =
        schedule.Queue({Change("a"), Failures({"y", "z"})}, {"a", "x", "y", "z"});
    ASSERT_TRUE(replacement);
    EXPECT_EQ(Name(*replacement), "failures y z");
    EXPECT_EQ(schedule.AlertsWaiting(), 1u);  // only the change
    // Every site came back: the list being read stays as it is.
    EXPECT_FALSE(schedule.Queue({}, {"x", "y", "z"}));
    schedule.AlertAnswered();
    EXPECT_EQ(schedule.AlertsWaiting(), 1u);
}

TEST(WatchScheduleTest, AClosedItemsWindowsSiteIsCheckedOnceAllItsWindowsAreGone) {
    WatchSchedule schedule;
    schedule.ItemsWindowOpened("a.txt");
    schedule.ItemsWindowOpened("a.txt");
    EXPECT_EQ(schedule.HeldFiles().count("a.txt"), 2u);
    schedule.ItemsWindowClosed("a.txt");
    EXPECT_FALSE(schedule.RecheckDue());
    schedule.ItemsWindowClosed("a.txt");
    EXPECT_TRUE(schedule.HeldFiles().empty());
    EXPECT_EQ(schedule.TakeRechecks(), std::set<std::string>{"a.txt"});
    EXPECT_FALSE(schedule.RecheckDue());
    // A recheck keeps the hour: only a whole pass restarts it.
    schedule.SetTimeLeft(12, 30);
    schedule.RecheckBegins();
    schedule.PassEnds();
    EXPECT_EQ(schedule.MinutesLeft(), 12);
}
