// The list of failed downloads: any number of them fits the screen, in full.
#include <gtest/gtest.h>
#include <wx/display.h>

#include "tests/support/gui_test.h"
#include "ui/failure_dialog.h"

namespace {

wxString Failures(int count) {
    wxString text;
    for (int i = 0; i < count; ++i) {
        text += wxString::Format(
            "http://127.0.0.1:1/site-%d\nFehler! Besteht eine "
            "Internetverbindung?\n",
            i);
    }
    return text;
}

}  // namespace

class FailureDialogTest : public GuiTest {};

TEST_F(FailureDialogTest, AnyNumberOfFailuresFitsTheScreenWithItsButton) {
    const wxRect screen = wxDisplay(0u).GetClientArea();
    for (int count : {1, 30, 10000}) {
        const wxString text = Failures(count);
        FailureDialog dialog(nullptr, "Varnwatch", text);
        dialog.Show();
        wxYield();
        EXPECT_EQ(dialog.GetTitle(), "Varnwatch");
        EXPECT_EQ(dialog.Failures(), text) << count;
        EXPECT_LE(dialog.GetSize().y, screen.height) << count;
        EXPECT_LE(dialog.GetSize().x, screen.width) << count;
        wxWindow* button = wxWindow::FindWindowByName("button", &dialog);
        ASSERT_NE(button, nullptr);
        // The button lies wholly inside the dialog, below the text.
        const wxRect inside(wxPoint(0, 0), dialog.GetClientSize());
        const wxRect buttonRect(dialog.ScreenToClient(button->GetScreenPosition()),
                                button->GetSize());
        EXPECT_TRUE(inside.Contains(buttonRect)) << count;
        EXPECT_EQ(button->GetId(), wxID_OK);
    }
}
