// The change dialog from the keyboard, under a window manager: Return confirms the box
// as it stands, wherever the focus is in the dialog; Escape closes it like the close box.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/timer.h>

#include "app/main_frame.h"
#include "tests/support/gui_test.h"
#include "tests/support/wait_until.h"
#include "tests/wm/active_window.h"
#include "tests/wm/keyboard.h"
#include "ui/change_dialog.h"

namespace {

// What ShowModal gives when the keys left the dialog open.
constexpr int kStillOpen = -100;

enum class Focus { box, button };

struct KeyCase {
    const char* name;
    Focus focus;
    bool untick;  // with Space on the focused box, before the last key
    int key;
    int expected;
};

// Shows the dialog modally and, once the window manager has made it active, presses
// the keys. A dialog that the keys leave open is ended after a while with kStillOpen,
// so that a fault fails the test instead of hanging it.
int RunWithKeys(FR* frame, const KeyCase& c) {
    RealModalScope realDialogs;
    CF dialog(frame, frame->m_messages, wxString::FromUTF8("Änderungen gefunden"));
    auto* box = wxDynamicCast(wxWindow::FindWindowByName("check", &dialog), wxCheckBox);
    wxWindow* button = wxWindow::FindWindowByName("button", &dialog);
    wxTimer giveUp;
    giveUp.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
        if (dialog.IsModal()) dialog.EndModal(kStillOpen);
    });
    dialog.CallAfter([&] {
        giveUp.StartOnce(10000);
        EXPECT_TRUE(WaitUntilActive(&dialog)) << c.name << ", active: " << ActiveWindowTitle();
        box->SetFocus();
        WaitUntil([&] { return wxWindow::FindFocus() == box; });
        if (c.untick) {
            PressKey(' ');
            EXPECT_FALSE(box->GetValue()) << c.name;
        }
        if (c.focus == Focus::button) {
            PressKey(WXK_TAB);
            EXPECT_EQ(wxWindow::FindFocus(), button) << c.name;
        }
        EXPECT_EQ(wxWindow::FindFocus(), c.focus == Focus::box ? box : button) << c.name;
        PressKey(c.key);
        giveUp.StartOnce(2000);
    });
    return dialog.ShowModal();
}

}  // namespace

class ChangeDialogKeysTest : public GuiTest {};

TEST_F(ChangeDialogKeysTest, ReturnConfirmsTheBoxAsItStandsAndEscapeCancels) {
    const KeyCase cases[] = {
        {"Return on the ticked box", Focus::box, false, WXK_RETURN, 1},
        {"Return on the unticked box", Focus::box, true, WXK_RETURN, 0},
        {"Enter on the keypad, box unticked", Focus::box, true, WXK_NUMPAD_ENTER, 0},
        {"Return on the button, box ticked", Focus::button, false, WXK_RETURN, 1},
        {"Return on the button, box unticked", Focus::button, true, WXK_RETURN, 0},
        {"Escape, box ticked", Focus::box, false, WXK_ESCAPE, wxID_CANCEL},
        {"Escape, box unticked", Focus::button, true, WXK_ESCAPE, wxID_CANCEL},
    };
    FR* frame = new FR;
    frame->Show();
    for (const KeyCase& c : cases) {
        EXPECT_EQ(RunWithKeys(frame, c), c.expected) << c.name;
    }
}
