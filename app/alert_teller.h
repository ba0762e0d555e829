// Tells the user what the passes found: each changed site at once on the desktop (a
// notification, the task bar's mark), then one alert after the other in dialogs and
// boxes, in order, whenever nothing stands in the way.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "watch/alerts.h"

class FailureDialog;
class Texts;
class WatchSchedule;
class wxFrame;

class AlertTeller {
public:
    AlertTeller(wxFrame& window, WatchSchedule& schedule, const Texts& texts);

    // Tells the desktop at once about each changed site; the dialogs wait their turn.
    void Announce(const std::vector<Alert>& alerts);
    // What a pass over the sites `checked` found waits its turn; a failure list on screen
    // shows the newer list at once.
    void Queue(std::vector<Alert> alerts, const std::vector<std::string>& checked);
    // One alert that waits its turn, told as soon as nothing stands in the way.
    void TellSoon(Alert alert);
    // Shows the waiting alerts one after the other, as long as nothing stands in the way.
    void ShowWaiting();

    // Applies the answers given while a pass ran, in the order they were given.
    void LandHeldAnswers();

    // Any modal dialog or box of the program, opened or closed.
    void DialogOpened();
    void DialogClosed();

private:
    class Dialogs;

    wxFrame& m_window;
    WatchSchedule& m_schedule;
    const Texts& m_texts;
    // The list of failed sites while it is on screen: a newer pass's list replaces its text.
    FailureDialog* m_failureDialog = nullptr;
    // Alerts wait for the window manager to place the window just shown.
    bool m_waitingForPlacement = false;
    // Answers given while a pass ran: the pass may be writing the very files they set a
    // flag in, from what they held before the answer.
    std::vector<std::pair<ChangeAlert, bool>> m_heldAnswers;
};
