// The items window from the keyboard, under a window manager: it gets the keyboard when
// it opens, although the main window behind it is disabled and loses the activation.
#include <gtest/gtest.h>
#include <wx/checklst.h>

#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/test_server.h"
#include "tests/support/wait_until.h"
#include "tests/wm/active_window.h"
#include "tests/wm/keyboard.h"
#include "ui/items_window.h"
#include "watch/item_file.h"

class ItemsWindowKeysTest : public GuiTest {};

TEST_F(ItemsWindowKeysTest, OpensWithTheKeyboardAndSpaceTicksTheFocusedEntry) {
    TestServer server;
    const std::string site = server.Url("/p");
    server.SetPage("/p", "<p>abc</p><p>def</p>");
    FR* frame = OpenMainWindow({site});
    ASSERT_TRUE(WaitUntilActive(frame)) << "active: " << ActiveWindowTitle();
    WriteBytes(ItemFileName(site), "1abc\n0def\n");

    SendButtonClick(frame->m_buttonItems);
    SS* items = ShownItemsWindow();
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(WaitUntilSettledOn(items)) << "active: " << ActiveWindowTitle();
    auto* list = items->m_checkListItems;
    ASSERT_EQ(wxWindow::FindFocus(), list);

    PressKey(' ');
    EXPECT_FALSE(list->IsChecked(0));
    PressKey(WXK_DOWN);
    PressKey(' ');
    EXPECT_TRUE(list->IsChecked(1));

    // Its button, reached with Tab, closes it with Space; the ticks are written.
    PressKey(WXK_TAB);
    ASSERT_EQ(wxWindow::FindFocus(), items->m_button);
    PressKey(' ');
    WaitUntil([] { return wxTopLevelWindows.size() == 1u; });
    EXPECT_EQ(wxTopLevelWindows.size(), 1u);
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "0abc\n1def\n");
}
