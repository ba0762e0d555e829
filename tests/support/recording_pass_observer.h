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
    bool answer = true;
    int searching = 0;
    // Also writes "searching" into the log, for tests that compare every call.
    bool logSearching = false;
    // Runs while a dialog would be open: the moment the user may edit the site list.
    std::function<void()> whileAsking;

    void ShowSearching() override {
        ++searching;
        if (logSearching) events.push_back("searching");
    }
    void Beep() override { events.push_back("beep"); }
    void OpenBrowser(const std::string& address) override {
        events.push_back("browser " + address);
    }
    bool AskKeepWatching(const std::string& address, const std::string& item) override {
        events.push_back("ask " + address + " " + item);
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
