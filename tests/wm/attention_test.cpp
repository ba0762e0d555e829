// A change found while the user works in another window: the main window asks for
// attention (the urgency hint, which the window manager shows), and keeps asking until
// the user comes back to it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "tests/support/dialog_expectations.h"
#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/quiet_desktop.h"
#include "tests/support/test_server.h"
#include "tests/support/wait_until.h"
#include "tests/wm/active_window.h"

// Last: the X headers define names such as None that clash with the test framework's.
#include <gdk/gdkx.h>

namespace {

// Whether the X window of `window` carries the urgency hint, as pagers and task bars read it.
bool AsksForAttention(wxTopLevelWindow* window) {
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    if (gdk == nullptr) return false;
    Display* display = GDK_WINDOW_XDISPLAY(gdk);
    XWMHints* hints = XGetWMHints(display, GDK_WINDOW_XID(gdk));
    if (hints == nullptr) return false;
    const bool urgent = (hints->flags & XUrgencyHint) != 0;
    XFree(hints);
    return urgent;
}

bool WaitUntilAsking(wxTopLevelWindow* window, bool asking, int limitMs) {
    return WaitUntil([&] { return AsksForAttention(window) == asking; },
                     std::chrono::milliseconds(limitMs));
}

// The requests for attention are recorded and reach the window, as the program makes them.
class AttentionTest : public GuiTest {
protected:
    AttentionTest() {
        desktop.stubs.askForAttention = [this](wxTopLevelWindow& window, int kind) {
            desktop.attention.push_back(kind);
            desktop.real.askForAttention(window, kind);
        };
    }

    TestServer server;
    QuietDesktop desktop;
};

}  // namespace

TEST_F(AttentionTest, AChangeFoundWhileTheUserWorksElsewhereMarksTheWindowUntilTheyComeBack) {
    const std::string site = server.Url("/p");
    server.SetPage("/p", "<p>alt</p>");
    FR* frame = OpenMainWindow({site});
    ASSERT_TRUE(WaitUntilActive(frame)) << "active: " << ActiveWindowTitle();
    auto* elsewhere = new wxFrame(nullptr, wxID_ANY, "Anderes Programm");
    elsewhere->Show();
    ASSERT_TRUE(WaitUntilSettledOn(elsewhere)) << "active: " << ActiveWindowTitle();
    EXPECT_FALSE(AsksForAttention(frame));

    // The hour runs out in the program's own event loop, as it does for the user.
    server.SetPage("/p", "<p>neu</p>");
    wxTEST_DIALOG(
        {
            // The pass, on a thread of its own, hands what it found back to that loop.
            wxGUIEventLoop loop;
            wxTimer passOver;
            passOver.Bind(wxEVT_TIMER, [frame, &loop](wxTimerEvent&) {
                if (!frame->Schedule().PassRunning()) loop.ScheduleExit();
            });
            frame->CallAfter([frame, &passOver] {
                frame->Schedule().SetTimeLeft(0, 1);
                wxTimerEvent tick(frame->m_timer);
                frame->OnTimer(tick);
                passOver.Start(10);
            });
            loop.Run();
            passOver.Stop();
            EXPECT_TRUE(WaitUntilAsking(frame, true, 2000));
            // The kind of request whose mark the toolkit keeps until the window is active
            // again, not the kind it takes back after five seconds: the user may be away
            // for longer.
            EXPECT_EQ(desktop.attention, std::vector<int>{wxUSER_ATTENTION_ERROR});
            TellWaitingAlerts();
        },
        wxExpectModal<CF>(wxExpectModal<CF>::keepWatching));

    // Back in the window, the mark goes.
    frame->Raise();
    ASSERT_TRUE(WaitUntilActive(frame)) << "active: " << ActiveWindowTitle();
    EXPECT_TRUE(WaitUntilAsking(frame, false, 2000));
}
