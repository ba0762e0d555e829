#include "watch/watch_schedule.h"

#include <algorithm>
#include <utility>

void WatchSchedule::RestartHour() {
    m_minutesLeft = 59;
    m_secondsLeft = 60;
}

void WatchSchedule::SetTimeLeft(int minutes, int seconds) {
    m_minutesLeft = minutes;
    m_secondsLeft = seconds;
}

bool WatchSchedule::Tick() {
    if (--m_secondsLeft == 0) {
        --m_minutesLeft;
        m_secondsLeft = 60;
    }
    if (m_minutesLeft >= 0) return false;
    RestartHour();
    m_passDue = true;
    return true;
}

void WatchSchedule::PassBegins() {
    m_passRunning = true;
    m_passDue = false;
    RestartHour();
}

void WatchSchedule::RecheckBegins() { m_passRunning = true; }

void WatchSchedule::PassEnds() { m_passRunning = false; }

void WatchSchedule::ItemsWindowOpened(const std::string& fileName) {
    m_heldFiles.insert(fileName);
    m_rechecks.erase(fileName);
}

void WatchSchedule::ItemsWindowClosed(const std::string& fileName) {
    const auto held = m_heldFiles.find(fileName);
    if (held == m_heldFiles.end()) return;
    m_heldFiles.erase(held);
    if (m_heldFiles.count(fileName) == 0) m_rechecks.insert(fileName);
}

std::set<std::string> WatchSchedule::TakeRechecks() { return std::exchange(m_rechecks, {}); }

void WatchSchedule::DialogClosed() {
    if (m_dialogsOpen > 0) --m_dialogsOpen;
}

std::optional<FailureAlert> WatchSchedule::Queue(std::vector<Alert> alerts) {
    std::optional<FailureAlert> forScreen;
    for (Alert& alert : alerts) {
        if (m_failuresOnScreen && std::holds_alternative<FailureAlert>(alert)) {
            forScreen = std::get<FailureAlert>(std::move(alert));
            continue;
        }
        if (std::holds_alternative<FailureAlert>(alert)) {
            // At most one list of failures waits: the newest tells the sites' state now.
            std::erase_if(m_alerts, [](const Alert& waiting) {
                return std::holds_alternative<FailureAlert>(waiting);
            });
        }
        m_alerts.push_back(std::move(alert));
    }
    return forScreen;
}

bool WatchSchedule::MayShowAlert() const {
    return !m_alerts.empty() && !m_passRunning && m_dialogsOpen == 0 && m_heldFiles.empty() &&
           !m_alertOnScreen && !m_closing;
}

std::optional<Alert> WatchSchedule::TakeAlert() {
    if (!MayShowAlert()) return std::nullopt;
    Alert next = std::move(m_alerts.front());
    m_alerts.pop_front();
    m_alertOnScreen = true;
    m_failuresOnScreen = std::holds_alternative<FailureAlert>(next);
    return next;
}

WatchSchedule::Close WatchSchedule::CloseRequested() {
    m_closing = true;
    if (m_passRunning) return Close::afterPass;
    m_alerts.clear();
    return m_alertOnScreen ? Close::afterAnswer : Close::now;
}
