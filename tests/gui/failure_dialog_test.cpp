// The list of failed downloads: any number of them fits the screen, in full.
#include <glib.h>
#include <gtest/gtest.h>
#include <wx/display.h>

#include <string>
#include <vector>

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

// The button lies wholly inside the dialog.
bool ButtonInside(wxDialog& dialog) {
    wxWindow* button = wxWindow::FindWindowByName("button", &dialog);
    if (button == nullptr) return false;
    const wxRect inside(wxPoint(0, 0), dialog.GetClientSize());
    const wxRect buttonRect(dialog.ScreenToClient(button->GetScreenPosition()), button->GetSize());
    return inside.Contains(buttonRect);
}

// GTK's warnings and criticals while it lives, such as the one about a window laid out
// in less room than its controls need.
class GtkComplaints {
public:
    GtkComplaints() {
        m_handler = g_log_set_handler(
            "Gtk", GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
            [](const char*, GLogLevelFlags, const char* message, void* seen) {
                static_cast<std::vector<std::string>*>(seen)->push_back(message);
            },
            &seen);
    }
    ~GtkComplaints() { g_log_remove_handler("Gtk", m_handler); }

    std::vector<std::string> seen;

private:
    unsigned m_handler;
};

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

TEST_F(FailureDialogTest, ShrunkAsFarAsItGoesItKeepsSomeTextAndItsButton) {
    GtkComplaints complaints;
    FailureDialog dialog(nullptr, "Varnwatch", Failures(30));
    dialog.Show();
    wxYield();
    dialog.SetSize(wxSize(20, 20));
    wxYield();
    wxWindow* text = wxWindow::FindWindowByName("failures", &dialog);
    ASSERT_NE(text, nullptr);
    // Room for a few lines of the text, at the width of a short address.
    EXPECT_GE(text->GetSize().y, 3 * text->GetCharHeight()) << text->GetSize().y;
    EXPECT_GE(text->GetSize().x, 20 * text->GetCharWidth()) << text->GetSize().x;
    EXPECT_TRUE(ButtonInside(dialog));
    EXPECT_EQ(complaints.seen, std::vector<std::string>{});
}
