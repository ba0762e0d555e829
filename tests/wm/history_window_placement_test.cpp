// Where the history window opens under a window manager: centred over the main window,
// wherever that stands, and wholly on the screen.
#include <gtest/gtest.h>
#include <wx/display.h>

#include <cstdlib>

#include "app/main_frame.h"
#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/wait_until.h"
#include "tests/support/window_geometry.h"
#include "tests/wm/active_window.h"
#include "ui/history_window.h"

namespace {

// Walks the top-level windows and returns the first shown HistoryWindow, or nullptr when none is
// shown; the loop below also uses the nullptr to know a closed one has gone.
HistoryWindow* ShownHistoryWindow() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* history = dynamic_cast<HistoryWindow*>(window);
        if (history != nullptr && history->IsShown()) return history;
    }
    return nullptr;
}

class HistoryWindowPlacementTest : public GuiTest {};

}  // namespace

TEST_F(HistoryWindowPlacementTest, OpensCentredOverTheMainWindowAndOnTheScreen) {
    FR* frame = OpenMainWindow({});
    ASSERT_TRUE(WaitUntilActive(frame));
    // The client area of the first display, which the history window's whole rect must lie within
    // in every case.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    struct Case {
        const char* name;
        wxPoint place;
        bool centred;  // whether centring keeps the history window on the screen
    };
    const Case cases[] = {
        {"in the middle", CentreOf(screen) - frame->GetSize() / 2, true},
        {"in the top left corner", screen.GetTopLeft(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(MoveAndWait(frame, c.place));
        frame->History().ShowWindow();
        HistoryWindow* window = ShownHistoryWindow();
        ASSERT_NE(window, nullptr);
        // The rect is read only once the window manager has made the window active.
        ASSERT_TRUE(WaitUntilActive(window));
        const wxRect rect = window->GetScreenRect();
        EXPECT_TRUE(screen.Contains(rect))
            << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
        // In the corner, centring would push the window off the screen, so only the containment is
        // checked there.
        if (c.centred) {
            const wxPoint a = CentreOf(rect), b = CentreOf(frame->GetScreenRect());
            EXPECT_LE(std::abs(a.x - b.x), 3) << a.x << "," << a.y << " over " << b.x << "," << b.y;
            EXPECT_LE(std::abs(a.y - b.y), 3) << a.x << "," << a.y << " over " << b.x << "," << b.y;
        }
        window->Close();
        // Waiting until it is gone keeps the next case from finding this window instead of its
        // own.
        WaitUntil([] { return ShownHistoryWindow() == nullptr; });
    }
}
