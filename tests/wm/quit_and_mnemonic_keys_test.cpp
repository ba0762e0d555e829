// The keys a desktop user tries: Alt and a button's or menu's marked letter, and Ctrl+Q,
// which ends the program as the close box does, also while a pass runs or a dialog is
// open.
#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>
#include <string>

#include "tests/support/gui_test.h"
#include "tests/support/held_page.h"
#include "tests/support/main_window.h"
#include "tests/support/test_server.h"
#include "tests/support/wait_until.h"
#include "tests/wm/active_window.h"
#include "tests/wm/keyboard.h"
#include "ui/change_dialog.h"
#include "watch/item_file.h"

namespace {

using namespace std::chrono_literals;

// Runs an event loop, as the program's main loop, until `frame` is destroyed or 20 s
// have passed; `tick` runs every 50 ms meanwhile. Returns whether it was destroyed.
bool RunUntilDestroyed(FR* frame, const std::function<void()>& tick = {}) {
    bool destroyed = false;
    wxGUIEventLoop loop;
    const auto onDestroy = [&](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame) {
            destroyed = true;
            loop.ScheduleExit();
        }
        event.Skip();
    };
    frame->Bind(wxEVT_DESTROY, onDestroy);
    wxTimer ticks;
    ticks.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (tick) tick();
    });
    ticks.Start(50);
    wxTimer giveUp;
    giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.ScheduleExit(); });
    giveUp.StartOnce(20000);
    loop.Run();
    ticks.Stop();
    giveUp.Stop();
    if (!destroyed) frame->Unbind(wxEVT_DESTROY, onDestroy);
    return destroyed;
}

void PressCtrlQ() { wxUIActionSimulator().Char('Q', wxMOD_CONTROL); }

// The change dialog on screen, if any.
CF* ShownChangeDialog() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<CF*>(window); dialog && dialog->IsShown()) return dialog;
    }
    return nullptr;
}

class KeysTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The first pass, at start, gets the page at once; the next one waits for the
        // test.
        held.holdFirst = false;
        held.ServeOn(server, "<p>alt</p>", "<p>neu</p>");
    }
    void TearDown() override {
        held.released.Open();
        GuiTest::TearDown();
    }

    FR* OpenActiveMainWindow(const std::vector<std::string>& sites) {
        FR* frame = OpenMainWindow(sites);
        EXPECT_TRUE(WaitUntilActive(frame)) << "active: " << ActiveWindowTitle();
        return frame;
    }

    HeldPage held;
    TestServer server;
};

}  // namespace

TEST_F(KeysTest, AltAndTheMarkedLetterPressesTheButtonOrOpensTheMenu) {
    server.SetPage("/a", "<p>alt</p>");
    server.SetPage("/b", "<p>b</p>");
    const std::string site = server.Url("/a");
    WriteBytes(ItemFileName(site), "1alt\n");
    FR* frame = OpenActiveMainWindow({site});

    // The labels take the keyboard to the controls they name: "URL:" and "Websites".
    frame->m_buttonSearch->SetFocus();
    PressKey('U', wxMOD_ALT);
    EXPECT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == frame->m_textCtrlUrl; }));
    PressKey('W', wxMOD_ALT);
    EXPECT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == frame->m_listBoxSites; }))
        << wxWindow::FindFocus();
    frame->m_listBoxSites->SetFocus();

    // "jetzt suchen"
    const int before = server.HitCount("/a");
    PressKey('J', wxMOD_ALT);
    EXPECT_TRUE(WaitUntil([&] { return server.HitCount("/a") == before + 1; }));

    // "füge Url zu Websites hinzu", with an address in the field
    frame->m_textCtrlUrl->ChangeValue(wxString::FromUTF8(server.Url("/b")));
    PressKey('F', wxMOD_ALT);
    EXPECT_TRUE(WaitUntil([&] { return frame->m_listBoxSites->GetCount() == 2u; }));

    // "zu beobachtende Einträge" of the selected site; its OK is Alt+O
    frame->m_listBoxSites->SetSelection(0);
    PressKey('Z', wxMOD_ALT);
    ASSERT_TRUE(WaitUntil([] { return ShownItemsWindow() != nullptr; }));
    SS* items = ShownItemsWindow();
    ASSERT_TRUE(WaitUntilSettledOn(items)) << "active: " << ActiveWindowTitle();
    PressKey('O', wxMOD_ALT);
    EXPECT_TRUE(WaitUntil([] { return ShownItemsWindow() == nullptr; }));
    ASSERT_TRUE(WaitUntilSettledOn(frame)) << "active: " << ActiveWindowTitle();

    // "Ansicht" > "Verlauf": the menu opens with Alt+A and its entry takes V.
    PressKey('A', wxMOD_ALT);
    PressKey('V');
    EXPECT_TRUE(WaitUntil([] { return ActiveWindowTitle() == "Varnwatch - Verlauf"; }))
        << "active: " << ActiveWindowTitle();
}

TEST_F(KeysTest, CtrlQEndsTheProgramAsTheCloseBoxDoes) {
    server.SetPage("/a", "<p>alt</p>");
    FR* frame = OpenActiveMainWindow({server.Url("/a")});
    frame->m_listBoxSites->SetFocus();
    PressCtrlQ();
    EXPECT_TRUE(RunUntilDestroyed(frame));
    // The list was saved as at every close.
    EXPECT_EQ(ReadBytes("websites.txt"), server.Url("/a") + "\n");
}

TEST_F(KeysTest, CtrlQWhileAPassRunsEndsTheProgramOnceThePassIsOver) {
    const std::string site = server.Url("/held");
    WriteBytes(ItemFileName(site), "0alt\n");  // unwatched: the change asks nothing
    FR* frame = OpenActiveMainWindow({site});
    bool pressed = false;
    frame->CallAfter([frame] { frame->Search(); });
    EXPECT_TRUE(RunUntilDestroyed(frame, [&] {
        // While the page is held: the key waits for the pass like any input.
        if (pressed || !held.asked.WaitOpen(0ms)) return;
        pressed = true;
        PressCtrlQ();
        held.released.Open();
    }));
    EXPECT_TRUE(pressed);
    // The pass finished: the released page was compared and stored.
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "0neu\n");
}

TEST_F(KeysTest, CtrlQInTheChangeDialogEndsTheProgramOnceItIsAnswered) {
    server.SetPage("/a", "<p>alt</p>");
    const std::string site = server.Url("/a");
    WriteBytes(ItemFileName(site), "1alt\n");
    FR* frame = OpenActiveMainWindow({site});
    server.SetPage("/a", "<p>neu</p>");
    RealModalScope realDialogs;
    bool pressed = false;
    bool stillThereAfterTheKey = false;
    int waited = 0;
    frame->CallAfter([frame] { frame->Search(); });
    EXPECT_TRUE(RunUntilDestroyed(frame, [&] {
        CF* dialog = ShownChangeDialog();
        if (dialog == nullptr || !IsActive(dialog)) return;
        if (!pressed) {
            pressed = true;
            PressCtrlQ();
            return;
        }
        // A fixed time: it is there to show that the dialog and the window do NOT go
        // before the answer.
        if (++waited < 6) return;
        stillThereAfterTheKey = !frame->IsBeingDeleted();
        // Untick and answer: the answer lands before the program ends.
        wxDynamicCast(wxWindow::FindWindowByName("check", dialog), wxCheckBox)->SetValue(false);
        wxCommandEvent click(wxEVT_BUTTON, wxWindow::FindWindowByName("button", dialog)->GetId());
        click.SetEventObject(wxWindow::FindWindowByName("button", dialog));
        wxWindow::FindWindowByName("button", dialog)->GetEventHandler()->ProcessEvent(click);
    }));
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(stillThereAfterTheKey);
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "0neu\n");
}
