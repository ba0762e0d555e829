// Where the keyboard goes when a window comes back from a dialog, in whatever order the
// window manager tells the dialog's coming and going. Under load it may tell the
// deactivation that the dialog's opening caused only after the dialog has closed again.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "tests/support/gui_test.h"
#include "tests/support/wait_until.h"
#include "tests/wm/active_window.h"
#include "ui/focus_keeper.h"

namespace {

class FocusKeeperTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        window = new wxFrame(nullptr, wxID_ANY, "Varnwatch");
        first = new wxButton(window, wxID_ANY, "first");
        second = new wxButton(window, wxID_ANY, "second");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(first);
        sizer->Add(second);
        window->SetSizerAndFit(sizer);
        window->Show();
        ASSERT_TRUE(WaitUntilActive(window)) << "active: " << ActiveWindowTitle();
        // The toolkit learns it from the window manager some time later.
        ASSERT_TRUE(WaitUntil([&] { return window->IsActive(); }));
        second->SetFocus();
        ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == second; }));
    }

    wxFrame* window = nullptr;
    wxButton* first = nullptr;
    wxButton* second = nullptr;
};

TEST_F(FocusKeeperTest, TheActivationAfterADialogReturnsTheKeyboardHoweverLateTheDeactivationCame) {
    struct Story {
        const char* name;
        bool deactivationBeforeClose;
    };
    for (const Story& story : {Story{"deactivation told while the dialog is open", true},
                               Story{"deactivation told after the dialog closed", false}}) {
        SCOPED_TRACE(story.name);
        FocusKeeper keeper;
        const int dialog = 0;
        keeper.Leave(&dialog);
        if (story.deactivationBeforeClose) keeper.Deactivated(window);
        keeper.Return(&dialog);
        if (!story.deactivationBeforeClose) keeper.Deactivated(window);
        // The activation may hand the keyboard to another control first.
        first->SetFocus();
        EXPECT_TRUE(keeper.ReturnOnActivation(window));
        EXPECT_EQ(wxWindow::FindFocus(), second);
    }
}

TEST_F(FocusKeeperTest, ComingBackFromElsewhereIsNoReturnFromADialog) {
    FocusKeeper keeper;
    const int dialog = 0;
    keeper.Leave(&dialog);
    keeper.Deactivated(window);
    keeper.Return(&dialog);
    EXPECT_TRUE(keeper.ReturnOnActivation(window));
    // Then the user goes to another program and comes back.
    keeper.Deactivated(window);
    EXPECT_FALSE(keeper.ReturnOnActivation(window));

    // A return that no activation followed is dropped by the user's leaving.
    keeper.Leave(&dialog);
    keeper.Deactivated(window);
    keeper.Return(&dialog);
    keeper.Deactivated(window);
    EXPECT_FALSE(keeper.ReturnOnActivation(window));
}

}  // namespace
