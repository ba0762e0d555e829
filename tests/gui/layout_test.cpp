// The layouts on their own, as a user meets them: which controls there are, in which
// order the keyboard reaches them, the texts that stay, what takes the room when the
// window grows, and handlers that let every event pass on. The texts the windows put in
// from the message table are checked on the real windows (MessageTableTest).
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>

#include <memory>
#include <optional>

#include "tests/support/gui_test.h"
#include "tests/support/ui_input.h"
#include "ui/change_dialog_layout.h"
#include "ui/history_window_layout.h"
#include "ui/items_window_layout.h"
#include "ui/main_frame_layout.h"

namespace {

// One control of a panel, in the order of the panel's children, which is the order in
// which the Tab key goes through them.
struct Control {
    wxWindow* window;
    std::optional<wxString> label;  // none: the window that uses the layout sets it
    bool keyboardStop;              // whether Tab stops there
};

const std::optional<wxString> kSetByWindow;

void ExpectTabOrder(wxWindow* panel, const std::vector<Control>& expected) {
    const wxWindowList& children = panel->GetChildren();
    ASSERT_EQ(children.size(), expected.size());
    size_t i = 0;
    for (wxWindow* child : children) {
        const Control& control = expected[i];
        EXPECT_EQ(child, control.window) << i;
        if (control.label) {
            EXPECT_EQ(child->GetLabel(), *control.label) << i;
        }
        EXPECT_TRUE(child->IsShown()) << i;
        EXPECT_EQ(child->IsEnabled() && child->AcceptsFocusFromKeyboard(), control.keyboardStop)
            << i;
        ++i;
    }
}

struct MainLayout : MyFrame2 {
    MainLayout()
        : MyFrame2(NULL, wxID_ANY, "t", wxDefaultPosition, wxSize(776, 417),
                   wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL) {}
    using MyFrame2::m_buttonAdd, MyFrame2::m_buttonDelete, MyFrame2::m_buttonItems,
        MyFrame2::m_buttonSearch, MyFrame2::m_listBoxSites, MyFrame2::m_menubar,
        MyFrame2::m_menuItemInfo, MyFrame2::m_menuItemHistory, MyFrame2::m_panel,
        MyFrame2::m_statusBar, MyFrame2::m_textCtrlUrl, MyFrame2::m_staticTextUrl,
        MyFrame2::m_staticTextWebsites;
};

struct ItemsLayout : MyFrame1 {
    ItemsLayout()
        : MyFrame1(NULL, wxID_ANY, "t", wxDefaultPosition, wxSize(663, 492),
                   wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL) {}
    using MyFrame1::m_button, MyFrame1::m_checkListItems, MyFrame1::m_panel,
        MyFrame1::m_staticTextHint, MyFrame1::m_staticTextWebsite;
};

struct HistoryLayout : HistoryWindowLayout {
    HistoryLayout()
        : HistoryWindowLayout(NULL, wxID_ANY, "t", wxDefaultPosition, wxSize(900, 600),
                              wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL) {}
    using HistoryWindowLayout::m_dataViewHistory, HistoryWindowLayout::m_dataViewSites,
        HistoryWindowLayout::m_panel, HistoryWindowLayout::m_staticTextHistory,
        HistoryWindowLayout::m_staticTextSites;
};

struct DialogLayout : MyDialog1 {
    DialogLayout()
        : MyDialog1(NULL, wxID_ANY, "t", wxDefaultPosition, wxSize(530, 239),
                    wxDEFAULT_DIALOG_STYLE) {}
    using MyDialog1::m_button, MyDialog1::m_checkBoxWatch, MyDialog1::m_panel,
        MyDialog1::m_scrolledMessage, MyDialog1::m_staticTextMessage;
};

}  // namespace

class LayoutTest : public GuiTest {};

TEST_F(LayoutTest, MainWindowControlsInTabOrder) {
    MainLayout* frame = new MainLayout;
    ExpectTabOrder(frame->m_panel, {{frame->m_staticTextUrl, "URL:", false},
                                    {frame->m_textCtrlUrl, "", true},
                                    {frame->m_buttonAdd, kSetByWindow, true},
                                    {frame->m_buttonDelete, kSetByWindow, true},
                                    {frame->m_buttonItems, kSetByWindow, true},
                                    {frame->m_staticTextWebsites, "Websites", false},
                                    {frame->m_listBoxSites, "", true},
                                    {frame->m_buttonSearch, kSetByWindow, true}});
    // The countdown in the first field, the selected site's state in the second.
    EXPECT_EQ(frame->m_statusBar->GetFieldsCount(), 2);
    EXPECT_EQ(frame->m_menubar->GetMenuCount(), 2u);
    ASSERT_NE(frame->m_menuItemHistory->GetAccel(), nullptr);
    EXPECT_EQ(frame->m_menuItemHistory->GetAccel()->ToString(), "Ctrl+H");
    // One line; Return is not the field's to take.
    EXPECT_FALSE(frame->m_textCtrlUrl->IsMultiLine());
    EXPECT_FALSE(frame->m_textCtrlUrl->HasFlag(wxTE_PROCESS_ENTER));
    // Addresses stay in the order they were added, one selected at a time, and line up
    // letter under letter.
    frame->m_listBoxSites->Append("zebra");
    frame->m_listBoxSites->Append("apple");
    EXPECT_EQ(frame->m_listBoxSites->GetString(0), "zebra");
    frame->m_listBoxSites->SetSelection(0);
    frame->m_listBoxSites->SetSelection(1);
    wxArrayInt selected;
    EXPECT_EQ(frame->m_listBoxSites->GetSelections(selected), 1);
    EXPECT_TRUE(frame->m_listBoxSites->GetFont().IsFixedWidth());
}

TEST_F(LayoutTest, MainWindowHandlersLetEventsPass) {
    MainLayout* frame = new MainLayout;
    for (wxButton* button :
         {frame->m_buttonAdd, frame->m_buttonDelete, frame->m_buttonItems, frame->m_buttonSearch}) {
        EXPECT_FALSE(SendButtonClick(button)) << button->GetLabel();
    }
    for (wxMenuItem* item : {frame->m_menuItemInfo, frame->m_menuItemHistory}) {
        wxCommandEvent menu(wxEVT_MENU, item->GetId());
        EXPECT_FALSE(frame->GetEventHandler()->ProcessEvent(menu)) << item->GetItemLabelText();
    }
    frame->m_listBoxSites->Append("a");
    wxCommandEvent select(wxEVT_LISTBOX, frame->m_listBoxSites->GetId());
    select.SetEventObject(frame->m_listBoxSites);
    EXPECT_FALSE(frame->m_listBoxSites->GetEventHandler()->ProcessEvent(select));
}

TEST_F(LayoutTest, MainWindowGivesExtraRoomToListAndUrlField) {
    MainLayout* frame = new MainLayout;
    frame->Show();
    wxYield();
    const wxSize list = frame->m_listBoxSites->GetSize();
    const wxSize field = frame->m_textCtrlUrl->GetSize();
    const wxSize label = frame->m_staticTextUrl->GetSize();
    const wxSize search = frame->m_buttonSearch->GetSize();
    frame->SetSize(wxSize(1000, 600));
    frame->Layout();
    wxYield();
    EXPECT_GT(frame->m_listBoxSites->GetSize().y, list.y);
    EXPECT_GT(frame->m_textCtrlUrl->GetSize().x, field.x);
    EXPECT_EQ(frame->m_staticTextUrl->GetSize(), label);
    EXPECT_EQ(frame->m_buttonSearch->GetSize().y, search.y);
    EXPECT_GT(frame->m_buttonSearch->GetSize().x, search.x);
    // The three buttons of the row share it equally, give or take a pixel of rounding.
    EXPECT_NEAR(frame->m_buttonAdd->GetSize().x, frame->m_buttonDelete->GetSize().x, 1);
    EXPECT_NEAR(frame->m_buttonDelete->GetSize().x, frame->m_buttonItems->GetSize().x, 1);
}

TEST_F(LayoutTest, ItemsWindowControlsInTabOrder) {
    ItemsLayout* frame = new ItemsLayout;
    ExpectTabOrder(frame->m_panel, {{frame->m_staticTextWebsite, kSetByWindow, false},
                                    {frame->m_checkListItems, "", true},
                                    {frame->m_staticTextHint, kSetByWindow, false},
                                    {frame->m_button, "&OK", true}});
    // The site's address stands out above its items.
    EXPECT_EQ(frame->m_staticTextWebsite->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(frame->GetMenuBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar(), nullptr);
    // Nothing takes the click on its own, not even the toolkit's handling of an OK
    // button: the items window gives it its meaning.
    EXPECT_FALSE(SendButtonClick(frame->m_button));

    frame->m_checkListItems->Append("zebra");
    frame->m_checkListItems->Append("apple");
    EXPECT_EQ(frame->m_checkListItems->GetString(0), "zebra");
}

TEST_F(LayoutTest, ItemsWindowGivesExtraHeightToTheList) {
    ItemsLayout* frame = new ItemsLayout;
    frame->Show();
    wxYield();
    const wxSize list = frame->m_checkListItems->GetSize();
    const wxSize button = frame->m_button->GetSize();
    frame->SetSize(wxSize(800, 700));
    frame->Layout();
    wxYield();
    EXPECT_GT(frame->m_checkListItems->GetSize().y, list.y);
    EXPECT_EQ(frame->m_button->GetSize().y, button.y);
    EXPECT_GT(frame->m_button->GetSize().x, button.x);
}

TEST_F(LayoutTest, ChangeDialogControlsInTabOrder) {
    std::unique_ptr<DialogLayout> dialog(new DialogLayout);
    // Tab reaches the message too, so that a long one scrolls from the keyboard.
    ExpectTabOrder(dialog->m_panel, {{dialog->m_scrolledMessage, "", true},
                                     {dialog->m_checkBoxWatch, kSetByWindow, true},
                                     {dialog->m_button, "OK", true}});
    // The message sits in a window of its own, which scrolls when it is long.
    ExpectTabOrder(dialog->m_scrolledMessage, {{dialog->m_staticTextMessage, "", false}});
    // Watched unless the user says otherwise; ticked or not, nothing in between.
    EXPECT_TRUE(dialog->m_checkBoxWatch->GetValue());
    EXPECT_FALSE(dialog->m_checkBoxWatch->Is3State());
    // Nothing takes the click on its own, not even the dialog's handling of an OK button,
    // which would end it without the answer: the change dialog gives it its meaning.
    EXPECT_FALSE(SendButtonClick(dialog->m_button));
}

TEST_F(LayoutTest, HistoryWindowControlsInTabOrderAndHandlersLetEventsPass) {
    HistoryLayout* frame = new HistoryLayout;
    ExpectTabOrder(frame->m_panel, {{frame->m_staticTextSites, "Websites", false},
                                    {frame->m_dataViewSites, "", true},
                                    {frame->m_staticTextHistory, kSetByWindow, false},
                                    {frame->m_dataViewHistory, "", true}});
    // The window titles the columns by number.
    EXPECT_EQ(frame->m_dataViewSites->GetColumnCount(), 3u);
    EXPECT_EQ(frame->m_dataViewHistory->GetColumnCount(), 5u);
    for (wxDataViewCtrl* list : {frame->m_dataViewSites, frame->m_dataViewHistory}) {
        wxDataViewEvent activated(wxEVT_DATAVIEW_ITEM_ACTIVATED, list, wxDataViewItem());
        EXPECT_FALSE(list->GetEventHandler()->ProcessEvent(activated)) << list->GetName();
    }
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(frame);
    EXPECT_FALSE(frame->GetEventHandler()->ProcessEvent(escape));
}
