// The main window while a pass runs on its own thread: the window answers, and what the
// user does meanwhile (F5, adding and deleting sites, opening an items window, answering
// a dialog) meets a pass that works on the list and the files as it found them.
#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/msgdlg.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <new>

#include "tests/support/dialog_expectations.h"
#include "tests/support/gate.h"
#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/quiet_desktop.h"
#include "tests/support/test_server.h"
#include "tests/support/ui_input.h"
#include "tests/support/wait_until.h"
#include "watch/item_file.h"
#include "watch/search_pass.h"

namespace {

using namespace std::chrono_literals;

// "/held" answers at once until the test holds it; then it answers once the test lets
// it go (or, should the test never do so, after a while with other text).
class PassThreadTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        server.Get("/held", [this](const httplib::Request&, httplib::Response& r) {
            if (holding) {
                ++heldRequests;
                if (!released.WaitOpen(10s)) {
                    r.set_content("<p>not released</p>", "text/html");
                    return;
                }
            }
            r.set_content(heldPage, "text/html");
        });
    }
    void TearDown() override {
        released.Open();
        siteStepHook = nullptr;
        GuiTest::TearDown();
    }

    // Starts a pass with F5 and returns once it waits for the held page.
    void PressF5AndWaitForTheHeldPage(FR& frame) {
        holding = true;
        PressF5(frame);
        ASSERT_TRUE(WaitUntil([this] { return heldRequests > 0; }));
        ASSERT_TRUE(frame.Schedule().PassRunning());
    }
    static void PressF5(FR& frame) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_F5;
        key.SetEventObject(&frame);
        frame.GetEventHandler()->ProcessEvent(key);
    }

    Gate released;
    std::atomic<bool> holding{false};
    std::atomic<int> heldRequests{0};
    std::string heldPage = "<p>eins</p>";  // set before the page is let go
    TestServer server;
    QuietDesktop desktop;
};

}  // namespace

TEST_F(PassThreadTest, TheWindowAnswersAndTheListMayChangeWhileAPassRuns) {
    const std::string held = server.Url("/held"), gone = server.Url("/gone"),
                      added = server.Url("/added");
    server.SetPage("/gone", "<p>weg</p>");
    server.SetPage("/added", "<p>neu</p>");
    FR* frame = OpenMainWindow({held, gone});
    PressF5AndWaitForTheHeldPage(*frame);

    // The window's events are handled and the countdown ticks on while the pass waits.
    bool handled = false;
    frame->CallAfter([&handled] { handled = true; });
    EXPECT_TRUE(WaitUntil([&] { return handled; }));
    EXPECT_TRUE(WaitUntil([&] {
        return frame->GetStatusBar()->GetStatusText(0) ==
               wxString::FromUTF8("nächste Suche in 59:59 Minuten");
    }));
    // A site deleted, another added and F5 pressed again, all while the pass runs.
    frame->m_listBoxSites->SetSelection(1);
    wxTEST_DIALOG(SendButtonClick(frame->m_buttonDelete), wxExpectModal<wxMessageDialog>(wxID_YES));
    frame->m_textCtrlUrl->SetValue(wxString::FromUTF8(added));
    SendButtonClick(frame->m_buttonAdd);
    PressF5(*frame);
    EXPECT_EQ(ReadBytes("websites.txt"), held + "\n" + added + "\n");
    EXPECT_TRUE(frame->Schedule().PassRunning());
    EXPECT_EQ(server.HitCount("/gone"), 2);
    EXPECT_EQ(server.HitCount("/added"), 0);

    // The pass ends with the list it took; one more runs right after, over the list as
    // it is then.
    released.Open();
    TellWaitingAlerts();
    EXPECT_TRUE(WaitForPass(*frame));
    EXPECT_EQ(heldRequests, 2);
    EXPECT_EQ(server.HitCount("/gone"), 2);
    EXPECT_EQ(server.HitCount("/added"), 1);
    EXPECT_EQ(ReadBytes(ItemFileName(added)), "1neu\n");
    EXPECT_EQ(ReadBytes(ItemFileName(gone)), "1weg\n");
}

TEST_F(PassThreadTest, AnItemsWindowAskedForDuringAPassOpensOnTheFileThePassLeft) {
    const std::string held = server.Url("/held");
    FR* frame = OpenMainWindow({held});
    PressF5AndWaitForTheHeldPage(*frame);
    frame->m_listBoxSites->SetSelection(0);
    SendButtonClick(frame->m_buttonItems);
    // Not while the pass may write the site's file: the window would write its old
    // lines back over the pass's.
    LetEventsRun(100);  // a fixed time, since the window must NOT open in it
    EXPECT_EQ(ShownItemsWindow(), nullptr);

    heldPage = "<p>eins</p><script>zwei</script>";
    released.Open();
    ASSERT_TRUE(WaitUntil([] { return ShownItemsWindow() != nullptr; }, 10s));
    EXPECT_FALSE(frame->Schedule().PassRunning());
    wxCheckListBox* items = ShownItemsWindow()->m_checkListItems;
    ASSERT_EQ(items->GetCount(), 2u);
    EXPECT_EQ(items->GetString(1), "zwei");
    EXPECT_FALSE(items->IsChecked(1));
    EXPECT_EQ(ReadBytes(ItemFileName(held)), "1eins\n0zwei\n");
}

TEST_F(PassThreadTest, AnAnswerGivenWhileAPassRunsLandsOnTheFileThePassWrote) {
    // p changed: its dialog is open when the hour runs out. The new pass stores p's page,
    // which grew an item, while it waits for the held page; the user answers meanwhile.
    const std::string p = server.Url("/p"), held = server.Url("/held");
    server.SetPage("/p", "<p>neu</p>");
    WriteBytes(ItemFileName(p), "1alt\n");
    WriteSiteList({p, held});
    auto answerWhileThePassRuns = [&](CF* dialog) {
        FR& frame = *static_cast<FR*>(dialog->GetParent());
        server.SetPage("/p", "<p>neu</p><p>mehr</p>");
        holding = true;
        frame.Schedule().SetTimeLeft(0, 1);
        wxTimerEvent tick(frame.m_timer);
        frame.OnTimer(tick);
        ASSERT_TRUE(WaitUntil([&] { return server.HitCount("/p") == 2 && heldRequests > 0; }));
        ASSERT_TRUE(frame.Schedule().PassRunning());
        // The page is let go once the answer is given.
        frame.CallAfter([this] { released.Open(); });
    };
    wxTEST_DIALOG(StartAndClose(),
                  wxExpectModal<CF>(wxExpectModal<CF>::stopWatching, answerWhileThePassRuns),
                  wxExpectModal<CF>(wxExpectModal<CF>::keepWatching));
    // The pass's new item and the answer's flag, both.
    EXPECT_EQ(ReadBytes(ItemFileName(p)), "0neu\n1mehr\n");
}

TEST_F(PassThreadTest, ACompareThatThrowsFailsItsSiteAloneAndTheProgramRunsOn) {
    const std::string a = server.Url("/a"), b = server.Url("/b"), c = server.Url("/c");
    for (const char* path : {"/a", "/b", "/c"}) server.SetPage(path, "<p>text</p>");
    FR* frame = OpenMainWindow({a, b, c});
    // Each page grows an item in a script, which is stored without asking.
    for (const char* path : {"/a", "/b", "/c"}) {
        server.SetPage(path, "<p>text</p><script>neu</script>");
    }
    static std::string failing;
    failing = b;
    siteStepHook = [](const std::string& address, SiteStep step) {
        if (address == failing && step == SiteStep::compare) throw std::bad_alloc();
    };
    const wxString text = wxString::FromUTF8(
        "1 Website konnte nicht abgerufen werden:\n\n" + b +
        "\nFehler! Besteht eine Internetverbindung?\n"
        "Grund: Die Seite konnte nicht mit ihren gespeicherten Einträgen verglichen oder nicht "
        "gespeichert werden (zu wenig Arbeitsspeicher oder ein Fehler beim Lesen oder Schreiben "
        "einer Datei). Ihre gespeicherten Einträge bleiben, wie sie waren.\n");
    wxTEST_DIALOG(
        {
            PressF5(*frame);
            TellWaitingAlerts();
        },
        ExpectFailureBox(text));
    EXPECT_EQ(ReadBytes(ItemFileName(a)), "1text\n0neu\n");
    EXPECT_EQ(ReadBytes(ItemFileName(b)), "1text\n");
    EXPECT_EQ(ReadBytes(ItemFileName(c)), "1text\n0neu\n");
    frame->m_listBoxSites->SetSelection(1);
    frame->History().ShowSiteStates();
    EXPECT_NE(frame->GetStatusBar()->GetStatusText(1).Find(wxS("Download fehlgeschlagen")),
              wxNOT_FOUND);

    // The program runs on: the next pass stores the site.
    siteStepHook = nullptr;
    PressF5(*frame);
    TellWaitingAlerts();
    EXPECT_EQ(ReadBytes(ItemFileName(b)), "1text\n0neu\n");
}
