// Closing the main window while a pass runs: the pass finishes with the window whole,
// its dialogs still come, and then the window closes, once, saving the list.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <atomic>
#include <functional>

#include "tests/support/dialog_expectations.h"
#include "tests/support/gate.h"
#include "tests/support/gui_test.h"
#include "tests/support/held_page.h"
#include "tests/support/main_window.h"
#include "tests/support/test_server.h"
#include "tests/support/ui_input.h"
#include "tests/support/wait_until.h"
#include "watch/item_file.h"

namespace {

using namespace std::chrono_literals;

// Runs the change dialog for real, so that its modal loop does the idle processing in
// which the toolkit deletes windows scheduled for destruction, and answers it from
// inside that loop. The failure list is answered without being shown.
class RealChangeDialog : public wxModalDialogHook {
public:
    RealChangeDialog() { Register(); }
    ~RealChangeDialog() { Unregister(); }

    std::vector<std::string> shown;
    // Runs while a change dialog is open, before it is answered.
    std::function<void()> whileAsked;
    // Answers with the box unticked instead of as it stands.
    bool untick = false;
    bool parentWholeWhileAsked = false;
    bool questionParentWhole = false;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<FailureDialog*>(dialog)) {
            shown.push_back("failures " + box->Failures().utf8_string());
            return wxID_OK;
        }
        // A question answered No; whether its window was still whole is what counts, since
        // the idle processing of a real one would delete a window scheduled to go.
        if (auto* question = dynamic_cast<wxMessageDialog*>(dialog)) {
            shown.push_back("question " + question->GetMessage().utf8_string());
            wxWindow* parent = question->GetParent();
            questionParentWhole = parent != nullptr && wxPendingDelete.Find(parent) == nullptr;
            return wxID_NO;
        }
        if (auto* change = dynamic_cast<CF*>(dialog)) {
            shown.push_back("change " + ChangeDialogText(change).utf8_string());
            change->CallAfter([this, change] {
                // A few rounds of the dialog's own loop, idle processing included: a
                // fixed time, since the parent must NOT go in it.
                LetEventsRun(100);
                wxWindow* parent = change->GetParent();
                parentWholeWhileAsked = parent != nullptr && !parent->IsBeingDeleted() &&
                                        wxPendingDelete.Find(parent) == nullptr;
                if (whileAsked) whileAsked();
                if (untick) {
                    wxDynamicCast(wxWindow::FindWindowByName("check", change), wxCheckBox)
                        ->SetValue(false);
                }
                SendButtonClick(wxWindow::FindWindowByName("button", change));
            });
            return wxID_NONE;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// Runs an event loop, as the program's main loop, until `frame` is destroyed, or 20 s
// have passed so that nothing can hang the test run; returns how often it was destroyed.
int RunUntilDestroyed(FR* frame) {
    int destroyed = 0;
    wxGUIEventLoop loop;
    const auto onDestroy = [&](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame) {
            ++destroyed;
            loop.ScheduleExit();
        }
        event.Skip();
    };
    frame->Bind(wxEVT_DESTROY, onDestroy);
    wxTimer giveUp;
    giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.ScheduleExit(); });
    giveUp.StartOnce(20000);
    loop.Run();
    giveUp.Stop();
    // A window still there must not call back into this function's locals later.
    if (destroyed == 0) frame->Unbind(wxEVT_DESTROY, onDestroy);
    return destroyed;
}

class CloseDuringPassTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The page held for a test is asked for by a pass the test starts; a pass that
        // runs while the window opens gets it at once where the test says so.
        held.ServeOn(server, "<p>neu</p>", "<p>neu</p>");
    }
    void TearDown() override {
        held.released.Open();
        GuiTest::TearDown();
    }

    HeldPage held;
    Gate& asked = held.asked;
    Gate& released = held.released;
    std::atomic<int>& heldRequests = held.requests;
    std::atomic<bool>& holdFirst = held.holdFirst;
    TestServer server;
};

}  // namespace

TEST_F(CloseDuringPassTest, CloseWhileDownloadingWaitsForThePassThenEndsOnce) {
    const std::string bad = server.Url("/one two");  // refused by libcurl, a failure
    const std::string held = server.Url("/held");
    FR* frame = nullptr;
    wxTEST_DIALOG(frame = OpenMainWindow({bad}), ExpectFailureBox());
    WriteBytes(ItemFileName(held), "1alt\n");

    int closeRequests = 0;
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        ++closeRequests;
        event.Skip();
    });
    // The user closes the window as soon as the held page has been asked for, that is
    // while the pass waits for it; then the page comes.
    wxTimer closer;
    bool closed = false;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (closed || !asked.WaitOpen(0ms)) return;
        closed = true;
        frame->Close();
        released.Open();
    });
    closer.Start(20);

    // A pass started from a running main loop, by the user adding the held site.
    frame->CallAfter([frame, held] {
        frame->m_textCtrlUrl->SetValue(wxString::FromUTF8(held));
        SendButtonClick(frame->m_buttonAdd);
    });
    RealModalScope realDialogs;
    RealChangeDialog dialogs;
    const int destroyed = RunUntilDestroyed(frame);
    closer.Stop();

    EXPECT_TRUE(closed);
    EXPECT_EQ(closeRequests, 2);  // the user's, vetoed, and the one carried out after
    EXPECT_EQ(destroyed, 1);
    // The pass wrote its files; what it found is not told to someone who has left.
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(ReadBytes(ItemFileName(held)), "1neu\n");
    EXPECT_EQ(ReadBytes("websites.txt"), bad + "\n" + held + "\n");
    EXPECT_TRUE(wxTopLevelWindows.empty());
}

TEST_F(CloseDuringPassTest, CloseWithoutAPassClosesAtOnce) {
    FR* frame = OpenMainWindow({});
    int destroyed = 0;
    frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame) ++destroyed;
        event.Skip();
    });
    EXPECT_TRUE(frame->Close());
    WaitUntil([&] { return destroyed > 0 && wxTopLevelWindows.empty(); });
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(wxTopLevelWindows.empty());
    EXPECT_EQ(ReadBytes("websites.txt"), "");
}

TEST_F(CloseDuringPassTest, InputQueuedBeforeACloseStartsNoPassOnTheClosingWindow) {
    const std::string held = server.Url("/held");
    holdFirst = false;
    FR* frame = OpenMainWindow({held});
    ASSERT_EQ(heldRequests, 1);
    // While the second pass waits for the page, the user clicks "jetzt suchen" and then
    // closes the window: the click waits until the pass is over, and the close with it.
    wxTimer user;
    bool done = false;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done || heldRequests < 2) return;
        done = true;
        wxButton* search = frame->m_buttonSearch;
        auto* click = new wxCommandEvent(wxEVT_BUTTON, search->GetId());
        click->SetEventObject(search);
        search->GetEventHandler()->QueueEvent(click);
        frame->Close();
        released.Open();
    });
    user.Start(20);
    frame->CallAfter([frame] { SendButtonClick(frame->m_buttonSearch); });
    const int destroyed = RunUntilDestroyed(frame);
    user.Stop();

    EXPECT_TRUE(done);
    EXPECT_EQ(destroyed, 1);
    // No third pass on a window that is going.
    EXPECT_EQ(heldRequests, 2);
    EXPECT_TRUE(wxTopLevelWindows.empty());
}

TEST_F(CloseDuringPassTest, AKeyQueuedBeforeACloseIsHandledWhileTheWindowIsWhole) {
    const std::string held = server.Url("/held");
    holdFirst = false;
    FR* frame = OpenMainWindow({held});
    // While a pass waits for the page, the user presses Delete in the list and closes the
    // window: both wait for the pass; the question comes first, then the close.
    wxTimer user;
    bool done = false;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done || heldRequests < 2) return;
        done = true;
        wxListBox* sites = frame->m_listBoxSites;
        auto* key = new wxKeyEvent(wxEVT_KEY_DOWN);
        key->m_keyCode = WXK_DELETE;
        key->SetEventObject(sites);
        sites->GetEventHandler()->QueueEvent(key);
        frame->Close();
        released.Open();
    });
    user.Start(20);
    frame->CallAfter([frame] { SendButtonClick(frame->m_buttonSearch); });
    RealModalScope realDialogs;
    RealChangeDialog dialogs;
    const int destroyed = RunUntilDestroyed(frame);
    user.Stop();

    EXPECT_TRUE(done);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], "question Wollen Sie diese Url l\xc3\xb6schen?");
    EXPECT_TRUE(dialogs.questionParentWhole);
    EXPECT_EQ(destroyed, 1);
    // Answered No: the list is saved as it was.
    EXPECT_EQ(ReadBytes("websites.txt"), held + "\n");
}

TEST_F(CloseDuringPassTest, CloseWhileAChangeIsAskedEndsAfterItsAnswerAndDropsTheRest) {
    const std::string p = server.Url("/p"), q = server.Url("/q");
    server.SetPage("/p", "<p>eins</p>");
    server.SetPage("/q", "<p>zwei</p>");
    FR* frame = OpenMainWindow({p, q});  // new sites: stored without a word
    server.SetPage("/p", "<p>eins neu</p>");
    server.SetPage("/q", "<p>zwei neu</p>");
    RealModalScope realDialogs;
    RealChangeDialog dialogs;
    dialogs.untick = true;
    dialogs.whileAsked = [frame] { frame->Close(); };
    frame->CallAfter([frame] { SendButtonClick(frame->m_buttonSearch); });
    const int destroyed = RunUntilDestroyed(frame);

    EXPECT_EQ(destroyed, 1);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.parentWholeWhileAsked);
    // The answer on screen lands; the change still waiting keeps the flag the pass wrote.
    EXPECT_EQ(ReadBytes(ItemFileName(p)), "0eins neu\n");
    EXPECT_EQ(ReadBytes(ItemFileName(q)), "1zwei neu\n");
    EXPECT_EQ(ReadBytes("websites.txt"), p + "\n" + q + "\n");
    EXPECT_TRUE(wxTopLevelWindows.empty());
}

TEST_F(CloseDuringPassTest, ACloseThatWaitedForThePassWaitsForTheQuestionAKeyOpenedToo) {
    const std::string held = server.Url("/held");
    holdFirst = false;
    FR* frame = OpenMainWindow({held});
    int closeRequests = 0;
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        ++closeRequests;
        event.Skip();
    });
    // While a pass waits for its page, the user presses Delete and closes the window. After
    // the pass the real question opens, and the close that waited runs inside its loop.
    wxTimer user;
    bool done = false;
    bool windowWholeWhenAnswered = false;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!done) {
            if (heldRequests < 2) return;
            done = true;
            wxListBox* sites = frame->m_listBoxSites;
            auto* key = new wxKeyEvent(wxEVT_KEY_DOWN);
            key->m_keyCode = WXK_DELETE;
            key->SetEventObject(sites);
            sites->GetEventHandler()->QueueEvent(key);
            frame->Close();
            released.Open();
            return;
        }
        GtkWidget* box = ShownMessageBox();
        if (box == nullptr || closeRequests < 2) return;
        // The question is on screen and the waiting close has been tried: the window
        // must still be whole while the box that runs on its stack is open.
        user.Stop();
        windowWholeWhenAnswered =
            !frame->IsBeingDeleted() && wxPendingDelete.Find(frame) == nullptr;
        gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_NO);
    });
    user.Start(20);
    frame->CallAfter([frame] { SendButtonClick(frame->m_buttonSearch); });
    RealModalScope realDialogs;
    const int destroyed = RunUntilDestroyed(frame);
    user.Stop();

    EXPECT_TRUE(done);
    EXPECT_TRUE(windowWholeWhenAnswered);
    EXPECT_EQ(destroyed, 1);
    // Answered No: the list is saved as it was, once the box had gone.
    EXPECT_EQ(ReadBytes("websites.txt"), held + "\n");
    EXPECT_TRUE(wxTopLevelWindows.empty());
}
