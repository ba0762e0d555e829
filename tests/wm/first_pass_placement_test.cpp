// Where the first pass's dialogs open under a window manager: over the main window, as
// every later one does, although they come right after the window is first shown.
#include <gtest/gtest.h>
#include <wx/timer.h>

#include <cstdlib>
#include <string>

#include "app/main_frame.h"
#include "tests/support/closed_port.h"
#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/wait_until.h"
#include "tests/support/window_geometry.h"
#include "tests/wm/active_window.h"
#include "ui/failure_dialog.h"

namespace {

class FirstPassPlacementTest : public GuiTest {};

}  // namespace

TEST_F(FirstPassPlacementTest, TheFirstPassesFailureListOpensCentredOverTheMainWindow) {
    RealModalScope realDialogs;
    // Failures enough, with long enough addresses, that the list is larger than the
    // main window: centred over a main window not placed yet, it would reach past the
    // screen's corner.
    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort());
    std::vector<std::string> sites;
    for (int i = 0; i < 40; ++i) {
        sites.push_back(closed +
                        "/ein-langer-pfad/der-weiter-geht/und-weiter/bis-die-zeile-breit-ist/" +
                        std::to_string(i));
    }
    WriteSiteList(sites);
    // As the program starts: the window is made (its first pass runs) and shown, and the
    // loop takes what the pass left for it before the window manager has placed the
    // window (which it may do late, on a busy machine).
    FR* frame = new FR;
    frame->Show();
    wxRect dialogRect, frameRect;
    bool seen = false;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* failures = dynamic_cast<FailureDialog*>(window);
            if (failures == nullptr || !failures->IsShown() || !IsActive(failures)) continue;
            poll.Stop();
            dialogRect = failures->GetScreenRect();
            frameRect = frame->GetScreenRect();
            seen = true;
            failures->EndModal(wxID_OK);
        }
    });
    poll.Start(50);
    wxTheApp->ProcessPendingEvents();
    ASSERT_TRUE(WaitUntil([&] { return seen; }, std::chrono::seconds(10)));
    const wxPoint a = CentreOf(dialogRect);
    const wxPoint b = CentreOf(frameRect);
    EXPECT_LE(std::abs(a.x - b.x), 3) << a.x << "," << a.y << " over " << b.x << "," << b.y;
    EXPECT_LE(std::abs(a.y - b.y), 3) << a.x << "," << a.y << " over " << b.x << "," << b.y;
}
