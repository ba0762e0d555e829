// A pass observer and alert presenter that writes down what the desktop would have been
// asked to do, so a test can compare whole passes event by event.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "watch/alerts.h"
#include "watch/search_pass.h"

class RecordingPassObserver : public SearchPassObserver, public AlertPresenter {
public:
    std::vector<std::string> events;
    // The change lists of the dialogs, in order.
    std::vector<ChangeList> asked;
    // The lists of failed sites, in order; they are not written into `events`.
    std::vector<std::vector<FailedSite>> failureLists;
    bool answer = true;
    // Runs while a dialog would be open.
    std::function<void()> whileAsking;

    void Beep() override { events.push_back("beep"); }
    void OpenBrowser(const std::string& address) override {
        events.push_back("browser " + address);
    }
    bool AskKeepWatching(const std::string& address, const ChangeList& changes) override {
        events.push_back("ask " + address + " " + changes.listed.front().now);
        asked.push_back(changes);
        if (whileAsking) whileAsking();
        return answer;
    }
    void ReportFrameset(const std::string& address) override {
        events.push_back("frameset " + address);
    }
    void ReportFailures(const std::vector<FailedSite>& failed) override {
        failureLists.push_back(failed);
    }
    void ReportFileError(const std::string& message) override {
        events.push_back("file error " + message);
    }
    void ReportHistoryUnwritable(const std::string& error) override {
        events.push_back("history unwritable " + error);
    }

    // Tells every alert of a pass, as the main window does once nothing stands in the way.
    void PresentAll(const PassResult& result) {
        for (const Alert& alert : result.alerts) PresentAlert(alert, *this);
    }
};
