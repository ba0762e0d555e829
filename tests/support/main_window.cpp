#include "tests/support/main_window.h"

#include <wx/app.h>

#include "tests/support/temp_dir_test.h"
#include "tests/support/ui_input.h"
#include "tests/support/wait_until.h"
#include "ui/placement.h"

void WriteSiteList(const std::vector<std::string>& sites) {
    std::string file;
    for (const std::string& site : sites) file += site + "\n";
    WriteBytes("websites.txt", file);
}

namespace {

// Long enough for any pass of the tests on a loaded machine; a pass that hangs fails.
constexpr std::chrono::seconds kPassLimit(30);

bool APassRuns() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* frame = dynamic_cast<FR*>(window);
        if (frame != nullptr && frame->Schedule().PassRunning()) return true;
    }
    return false;
}

}  // namespace

void TellWaitingAlerts() {
    // Alerts wait until a main window just shown is on the screen.
    WaitUntil([] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* frame = dynamic_cast<FR*>(window);
            if (frame != nullptr && frame->IsShown() && !IsPlacedOnScreen(frame)) return false;
        }
        return true;
    });
    // A pending call may leave another behind it, or start a pass; a few rounds take
    // them all.
    for (int round = 0; round < 8; ++round) {
        WaitUntil([] { return !APassRuns(); }, kPassLimit);
        if (!wxTheApp->HasPendingEvents()) break;
        wxTheApp->ProcessPendingEvents();
    }
}

bool WaitForPass(FR& frame) {
    return WaitUntil([&frame] { return !frame.Schedule().PassRunning(); }, kPassLimit);
}

void StartAndClose() {
    FR* frame = new FR;
    frame->Show();
    TellWaitingAlerts();
    delete frame;
}

FR* OpenMainWindow(const std::vector<std::string>& sites) {
    WriteSiteList(sites);
    FR* frame = new FR;
    frame->Show();
    LetEventsRun(200);
    return frame;
}

SS* ShownItemsWindow() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* items = dynamic_cast<SS*>(window)) return items;
    }
    return nullptr;
}
