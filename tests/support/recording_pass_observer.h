// A pass observer that writes down what the desktop would have been asked to do, so a
// test can compare whole passes event by event.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "watch/search_pass.h"

class RecordingPassObserver : public SearchPassObserver {
public:
    std::vector<std::string> events;
    // The change lists of the dialogs, in order.
    std::vector<ChangeList> asked;
    bool answer = true;
    // Also writes "searching" into the log, for tests that compare every call.
    bool logSearching = false;
    // Runs while a dialog would be open.
    std::function<void()> whileAsking;

    void ShowSearching() override {
        if (logSearching) events.push_back("searching");
    }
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
    void ReportFileError(const std::string& message) override {
        events.push_back("file error " + message);
    }
};
