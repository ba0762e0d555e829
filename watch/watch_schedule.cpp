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

namespace {

// Whether `newer` says again what `older` said: a change of the same site, or a page of
// frames at the same address. Two sites that share an item file are two subjects: each is
// told.
bool SameSubject(const Alert& older, const Alert& newer) {
    const auto* olderChange = std::get_if<ChangeAlert>(&older);
    const auto* newerChange = std::get_if<ChangeAlert>(&newer);
    if (olderChange && newerChange) return olderChange->address == newerChange->address;
    const auto* olderFrames = std::get_if<FramesetAlert>(&older);
    const auto* newerFrames = std::get_if<FramesetAlert>(&newer);
    return olderFrames && newerFrames && olderFrames->address == newerFrames->address;
}

// `older` as it stands after a pass over `checked` that failed for `newer`.
std::vector<FailedSite> Updated(const std::vector<FailedSite>& older,
                                const std::vector<FailedSite>& newer,
                                const std::vector<std::string>& checked) {
    std::vector<FailedSite> updated;
    for (const FailedSite& site : older) {
        const auto same = [&site](const FailedSite& other) {
            return other.address == site.address;
        };
        const bool checkedNow =
            std::find(checked.begin(), checked.end(), site.address) != checked.end() ||
            std::any_of(newer.begin(), newer.end(), same);
        if (!checkedNow) updated.push_back(site);
    }
    updated.insert(updated.end(), newer.begin(), newer.end());
    return updated;
}

}  // namespace

std::optional<FailureAlert> WatchSchedule::Queue(std::vector<Alert> alerts,
                                                 const std::vector<std::string>& checked) {
    std::vector<FailedSite> failed;
    bool listed = false;
    std::vector<Alert> told;
    for (Alert& alert : alerts) {
        if (auto* failures = std::get_if<FailureAlert>(&alert)) {
            failed = std::move(failures->failed);
            listed = true;
            continue;
        }
        // A dialog left waiting for hours must not pile up one alert a pass for the same
        // site: the newest tells what the site says now. The older one's positions are
        // in the file still watched, and in the history. Only an earlier pass's alert
        // gives way: what one pass found is told whole.
        std::erase_if(m_alerts,
                      [&alert](const Alert& waiting) { return SameSubject(waiting, alert); });
        told.push_back(std::move(alert));
    }
    for (Alert& alert : told) m_alerts.push_back(std::move(alert));
    if (!listed && checked.empty()) return std::nullopt;
    if (m_failuresOnScreen) {
        // The list being read is only ever added to or brought up to date, never emptied
        // under the reader's eyes.
        std::vector<FailedSite> updated = Updated(m_failuresOnScreen->failed, failed, checked);
        if (updated.empty() || updated == m_failuresOnScreen->failed) return std::nullopt;
        m_failuresOnScreen->failed = std::move(updated);
        return m_failuresOnScreen;
    }
    std::vector<FailedSite> waiting;
    for (Alert& alert : m_alerts) {
        if (auto* failures = std::get_if<FailureAlert>(&alert))
            waiting = std::move(failures->failed);
    }
    std::erase_if(m_alerts,
                  [](const Alert& alert) { return std::holds_alternative<FailureAlert>(alert); });
    std::vector<FailedSite> updated = Updated(waiting, failed, checked);
    if (!updated.empty()) m_alerts.push_back(FailureAlert{std::move(updated)});
    return std::nullopt;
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
    if (const auto* failures = std::get_if<FailureAlert>(&next)) m_failuresOnScreen = *failures;
    return next;
}

WatchSchedule::Close WatchSchedule::CloseRequested() {
    m_closing = true;
    if (m_passRunning) return Close::afterPass;
    m_alerts.clear();
    if (m_alertOnScreen) return Close::afterAnswer;
    // A box that a key or click opened runs on the window's own stack: the window must
    // outlive it.
    return m_dialogsOpen > 0 ? Close::afterDialogs : Close::now;
}
