// The main window while the pages of a pass come in: timers tick and the windows
// repaint, but input waits until the pass is over.
#include <gtest/gtest.h>
#include <wx/timer.h>

#include <memory>

#include "app/main_frame.h"
#include "tests/support/gate.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_server.h"
#include "watch/item_file.h"

namespace {

using namespace std::chrono_literals;

wxDEFINE_EVENT(kClick, wxCommandEvent);

class SearchWaitingTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        server.Get("/held", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(released.WaitOpen(3s) ? "<p>released</p>" : "<p>not released</p>",
                          "text/html");
        });
    }
    void TearDown() override {
        released.Open();
        GuiTest::TearDown();
    }

    Gate released;
    TestServer server;
};

TEST_F(SearchWaitingTest, TimersTickButInputWaitsWhileThePagesComeIn) {
    const std::string site = server.Url("/held");
    WriteBytes("websites.txt", site + "\n");
    // Input queued before the pass, as if the user had clicked while it ran...
    wxEvtHandler input;
    bool clicked = false;
    input.Bind(kClick, [&clicked](wxCommandEvent&) { clicked = true; });
    input.QueueEvent(new wxCommandEvent(kClick));
    // ...and a timer that lets the page go, which only a pass that keeps processing
    // timer events while it waits can see fire.
    bool clickedBeforeTimer = true;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        clickedBeforeTimer = clicked;
        released.Open();
    });
    timer.StartOnce(20);

    std::unique_ptr<FR> frame(new FR);  // the first pass runs here
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "1released\n");
    EXPECT_FALSE(clickedBeforeTimer);
    EXPECT_FALSE(clicked);
    wxYield();
    EXPECT_TRUE(clicked);
}

}  // namespace
