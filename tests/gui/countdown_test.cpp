// The countdown in the status bar and the pass it runs every hour.
#include <gtest/gtest.h>

#include <memory>

#include "app/main_frame.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_server.h"
#include "tests/support/ui_input.h"
#include "tests/support/wait_until.h"

class CountdownTest : public GuiTest {
protected:
    void Ticks(FR& frame, int count) {
        for (int i = 0; i < count; ++i) {
            wxTimerEvent tick(frame.m_timer);
            frame.OnTimer(tick);
        }
    }
    wxString Status(FR& frame) { return frame.GetStatusBar()->GetStatusText(0); }
    static wxString Shows(const char* time) {
        return wxString::FromUTF8("nächste Suche in ") + time + " Minuten";
    }
};

TEST_F(CountdownTest, CountsDownWithSixtyInsteadOfZeroSeconds) {
    std::unique_ptr<FR> frame(new FR);
    struct Step {
        int ticks;
        const char* shows;
    };
    const Step steps[] = {{1, "59:59"}, {58, "59:01"},   {1, "58:60"},
                          {1, "58:59"}, {3234, "05:05"}, {304, "00:01"}};
    for (const Step& step : steps) {
        Ticks(*frame, step.ticks);
        EXPECT_EQ(Status(*frame), Shows(step.shows)) << step.shows;
    }
}

TEST_F(CountdownTest, TheHourRunsOutIntoAPassAndStartsAgain) {
    TestServer server;
    server.SetPage("/p", "<p>x</p>");
    WriteBytes("websites.txt", server.Url("/p") + "\n");
    std::unique_ptr<FR> frame(new FR);
    EXPECT_EQ(server.HitCount("/p"), 1);
    Ticks(*frame, 3599);
    EXPECT_EQ(Status(*frame), Shows("00:01"));
    EXPECT_EQ(server.HitCount("/p"), 1);
    Ticks(*frame, 1);
    EXPECT_EQ(server.HitCount("/p"), 2);
    EXPECT_EQ(Status(*frame), Shows("59:60"));
    Ticks(*frame, 1);
    EXPECT_EQ(Status(*frame), Shows("59:59"));
}

TEST_F(CountdownTest, APassStartedByTheUserRestartsTheHour) {
    std::unique_ptr<FR> frame(new FR);
    Ticks(*frame, 125);
    EXPECT_EQ(Status(*frame), Shows("57:55"));
    SendButtonClick(frame->m_buttonSearch);
    EXPECT_EQ(frame->Schedule().MinutesLeft(), 59);
    EXPECT_EQ(frame->Schedule().SecondsLeft(), 60);
    EXPECT_EQ(Status(*frame), "suche...");
    Ticks(*frame, 1);
    EXPECT_EQ(Status(*frame), Shows("59:59"));
}

TEST_F(CountdownTest, EnglishTexts) {
    std::unique_ptr<FR> frame(new FR);
    frame->m_language = 1;
    frame->SetLanguageTexts();
    Ticks(*frame, 1);
    EXPECT_EQ(Status(*frame), "next Search in 59:59 Minutes");
}

TEST_F(CountdownTest, RealTimerDrivesIt) {
    std::unique_ptr<FR> frame(new FR);
    const wxString before = Status(*frame);
    // Two real seconds at most; the loop ends as soon as the first tick has shown.
    WaitUntil([&] { return Status(*frame) != before; }, std::chrono::milliseconds(2500));
    EXPECT_EQ(Status(*frame), Shows("59:59"));
}
