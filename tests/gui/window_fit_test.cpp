// The windows keep every control usable: the main window cannot be shrunk past what
// its controls need with their real labels, and a long address in the items window's
// heading is shortened instead of pushing or cutting off the rest of the window.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <string>

#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/ui_input.h"
#include "tests/support/wait_until.h"
#include "ui/items_window.h"

namespace {

// The part of the screen a window's client area covers.
wxRect ClientAreaOnScreen(wxWindow* window) {
    return wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
}

::testing::AssertionResult LiesInside(wxWindow* control, wxWindow* area) {
    const wxRect rect = control->GetScreenRect();
    const wxRect bounds = ClientAreaOnScreen(area);
    if (bounds.Contains(rect)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << control->GetName() << " \"" << control->GetLabel() << "\" at (" << rect.x << ", "
           << rect.y << ") " << rect.width << " x " << rect.height << " is not inside (" << bounds.x
           << ", " << bounds.y << ") " << bounds.width << " x " << bounds.height;
}

}  // namespace

class MainWindowFitTest : public GuiTest {};

TEST_F(MainWindowFitTest, OpensAtItsSizeAndCannotBeShrunkPastItsControls) {
    FR* frame = OpenMainWindow({});
    EXPECT_EQ(frame->GetSize(), wxSize(776, 417));

    frame->SetSize(wxSize(200, 100));
    WaitUntil([&] {
        return frame->GetSize().x > 200 && frame->GetSize().y > 100 &&
               LiesInside(frame->m_listBoxSites, frame) && LiesInside(frame->m_buttonSearch, frame);
    });

    EXPECT_GT(frame->GetSize().x, 200);
    EXPECT_GT(frame->GetSize().y, 100);
    EXPECT_TRUE(LiesInside(frame->m_listBoxSites, frame));
    EXPECT_TRUE(LiesInside(frame->m_textCtrlUrl, frame));
    for (wxButton* button :
         {frame->m_buttonAdd, frame->m_buttonDelete, frame->m_buttonItems, frame->m_buttonSearch}) {
        EXPECT_TRUE(LiesInside(button, frame));
        // The labels are the German ones, which the window sets after its layout.
        EXPECT_GE(button->GetSize().x, button->GetBestSize().x) << button->GetLabel();
        EXPECT_GE(button->GetSize().y, button->GetBestSize().y) << button->GetLabel();
    }
}

class ItemsHeadingTest : public GuiTest {
protected:
    struct Placement {
        wxRect heading, list, hint, button;
    };

    // Opens the items window for `address` as the items button does and returns where
    // its controls ended up, relative to the window.
    Placement OpenItemsFor(const wxString& address) {
        SS* items = new SS(frame, frame->m_messages, address, frame->Passes());
        items->Show();
        LetEventsRun(200);
        window = items;
        panel = items->FindWindowByName("panel", items);
        heading = items->m_staticTextWebsite;
        button = items->m_button;
        return {heading->GetRect(), items->m_checkListItems->GetRect(),
                panel->GetChildren()[2]->GetRect(), button->GetRect()};
    }

    void CloseItems() {
        window->Close();
        WaitUntil([this] {
            return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), window) ==
                   wxTopLevelWindows.end();
        });
    }

    FR* frame = nullptr;
    wxWindow* window = nullptr;
    wxWindow* panel = nullptr;
    wxStaticText* heading = nullptr;
    wxWindow* button = nullptr;
};

TEST_F(ItemsHeadingTest, LongAddressIsShortenedAndLeavesTheRestInPlace) {
    frame = OpenMainWindow({});
    const Placement shortAddress = OpenItemsFor("http://127.0.0.1:1/a");
    CloseItems();

    const wxString address = "http://127.0.0.1:1/" + wxString(581, 'x');
    ASSERT_EQ(address.length(), 600u);
    const Placement longAddress = OpenItemsFor(address);

    EXPECT_EQ(window->GetSize(), wxSize(663, 492));
    EXPECT_LE(heading->GetSize().x, panel->GetClientSize().x);
    EXPECT_TRUE(LiesInside(heading, panel));
    EXPECT_TRUE(LiesInside(button, window));
    // One empty line and one line of address, as with a short one; the list, the hint
    // and the button keep their places.
    EXPECT_EQ(longAddress.heading, shortAddress.heading);
    EXPECT_EQ(longAddress.list, shortAddress.list);
    EXPECT_EQ(longAddress.hint, shortAddress.hint);
    EXPECT_EQ(longAddress.button, shortAddress.button);

    // Shortened on screen only: the label and its tooltip hold the whole address.
    EXPECT_EQ(heading->GetLabelText(), "\n" + address);
    EXPECT_EQ(heading->GetToolTipText(), address);
}
