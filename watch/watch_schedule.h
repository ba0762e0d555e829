// When a pass may run and when the user may be told: the countdown, the running pass,
// the items windows, the program's dialogs, the alerts waiting for the user and a close
// request, in one place. It decides; the main window only carries the decisions out.
//
// The watching never waits for the user: a pass runs on time whatever window is open.
// What a pass found waits instead, in order, until no pass runs, no dialog or box of the
// program is open and no items window is, and is then told one alert at a time.
#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "watch/alerts.h"

class WatchSchedule {
public:
    // The countdown: minutes 59 to 0 and seconds 60 to 1, as the status bar shows them.
    int MinutesLeft() const { return m_minutesLeft; }
    int SecondsLeft() const { return m_secondsLeft; }
    // The hour starts again.
    void RestartHour();
    // Sets the time left, as if that much of the hour were still to go.
    void SetTimeLeft(int minutes, int seconds);
    // One second has passed. True when the hour has run out: a pass is due, and the next
    // hour starts counting.
    bool Tick();

    // A pass is due: the hour ran out, or the user asked for one.
    bool PassDue() const { return m_passDue; }
    void RequestPass() { m_passDue = true; }
    // Only one pass runs at a time, and none on a window that is closing.
    bool MayStartPass() const { return !m_passRunning && !m_closing; }
    // A full pass begins: it takes the due request and restarts the hour.
    void PassBegins();
    // A pass over the sites of closed items windows begins; the hour goes on.
    void RecheckBegins();
    void PassEnds();
    bool PassRunning() const { return m_passRunning; }

    // An items window holds its site's file: no pass writes it while the window is open,
    // and the site is checked as soon as the window closes.
    void ItemsWindowOpened(const std::string& fileName);
    void ItemsWindowClosed(const std::string& fileName);
    const std::multiset<std::string>& HeldFiles() const { return m_heldFiles; }
    // The files whose items windows closed since the last call, for a pass of their own.
    std::set<std::string> TakeRechecks();
    bool RecheckDue() const { return !m_rechecks.empty(); }

    // Any modal dialog or box of the program, opened or closed.
    void DialogOpened() { ++m_dialogsOpen; }
    void DialogClosed();

    // What a pass over the sites `checked` found. A newer change of a site replaces one of
    // the same site that still waits, and so does a newer page of frames. Only one list of
    // failed sites waits or
    // is on screen: what it said about the sites checked now gives way to what this pass
    // found, so a site that came back leaves it and a failure of a site checked alone
    // joins it. A list on screen that changed is handed back, to be shown in its place.
    std::optional<FailureAlert> Queue(std::vector<Alert> alerts,
                                      const std::vector<std::string>& checked = {});
    // True when the next alert may be shown now: no pass, no dialog, no items window,
    // no alert already on screen, no close under way.
    bool MayShowAlert() const;
    // The next alert, which is then on screen until AlertAnswered.
    std::optional<Alert> TakeAlert();
    void AlertAnswered() {
        m_alertOnScreen = false;
        m_failuresOnScreen.reset();
    }
    bool AlertOnScreen() const { return m_alertOnScreen; }
    size_t AlertsWaiting() const { return m_alerts.size(); }

    // What a close request of the main window must wait for.
    enum class Close {
        now,           // nothing: the window may go; alerts still waiting are dropped
        afterPass,     // the pass that runs
        afterAnswer,   // the answer to the alert on screen; the rest are dropped
        afterDialogs,  // the program's dialogs and boxes on screen, each on its own stack
    };
    Close CloseRequested();
    bool Closing() const { return m_closing; }

private:
    int m_minutesLeft = 59;
    int m_secondsLeft = 60;
    bool m_passDue = false;
    bool m_passRunning = false;
    bool m_closing = false;
    std::multiset<std::string> m_heldFiles;
    std::set<std::string> m_rechecks;
    int m_dialogsOpen = 0;
    bool m_alertOnScreen = false;
    // The list of failed sites on screen, while it is.
    std::optional<FailureAlert> m_failuresOnScreen;
    std::deque<Alert> m_alerts;
};
