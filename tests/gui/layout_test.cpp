// The layouts on their own: controls in tab order, the texts that stay, names, sizer
// behaviour, and handlers that let every event pass on. The texts the windows put in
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

struct Control {
    wxString className;
    std::optional<wxString> label;  // none: the window that uses the layout sets it
    wxString name;
};

const std::optional<wxString> kSetByWindow;

std::vector<Control> Describe(wxWindow* panel) {
    std::vector<Control> controls;
    for (wxWindow* child : panel->GetChildren()) {
        controls.push_back(
            {child->GetClassInfo()->GetClassName(), child->GetLabel(), child->GetName()});
    }
    return controls;
}

void ExpectControls(wxWindow* panel, const std::vector<Control>& expected) {
    const std::vector<Control> actual = Describe(panel);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].className, expected[i].className) << i;
        if (expected[i].label) {
            EXPECT_EQ(actual[i].label, *expected[i].label) << i;
        }
        EXPECT_EQ(actual[i].name, expected[i].name) << i;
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

struct HistoryLayout : MyFrame3 {
    HistoryLayout()
        : MyFrame3(NULL, wxID_ANY, "t", wxDefaultPosition, wxSize(900, 600),
                   wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL) {}
    using MyFrame3::m_dataViewHistory, MyFrame3::m_dataViewSites, MyFrame3::m_panel;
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
    ExpectControls(frame->m_panel, {{"wxStaticText", "URL:", "staticText"},
                                    {"wxTextCtrl", "", "text"},
                                    {"wxButton", kSetByWindow, "button"},
                                    {"wxButton", kSetByWindow, "button"},
                                    {"wxButton", kSetByWindow, "button"},
                                    {"wxStaticText", "Websites", "staticText"},
                                    {"wxListBox", "", "listBox"},
                                    {"wxButton", kSetByWindow, "button"}});
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->m_panel->GetName(), "panel");
    // The countdown in the first field, the selected site's state in the second.
    EXPECT_EQ(frame->m_statusBar->GetFieldsCount(), 2);
    EXPECT_EQ(frame->m_statusBar->GetName(), "status_line");
    EXPECT_EQ(frame->m_menubar->GetMenuCount(), 2u);
    ASSERT_NE(frame->m_menuItemHistory->GetAccel(), nullptr);
    EXPECT_EQ(frame->m_menuItemHistory->GetAccel()->ToString(), "Ctrl+H");
    EXPECT_FALSE(frame->m_textCtrlUrl->HasFlag(wxTE_PROCESS_ENTER));
    EXPECT_TRUE(frame->m_listBoxSites->HasFlag(wxLB_SINGLE));
    EXPECT_FALSE(frame->m_listBoxSites->HasFlag(wxLB_SORT));
    const wxFont font = frame->m_listBoxSites->GetFont();
    EXPECT_EQ(font.GetPointSize(), 10);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_TRUE(font.IsFixedWidth());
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
    ExpectControls(frame->m_panel, {{"wxStaticText", kSetByWindow, "staticText"},
                                    {"wxCheckListBox", "", "listBox"},
                                    {"wxStaticText", kSetByWindow, "staticText"},
                                    {"wxButton", "OK", "button"}});
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->m_staticTextWebsite->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(frame->m_staticTextWebsite->GetFont().GetPointSize(), 10);
    EXPECT_NE(frame->m_button->GetId(), wxID_OK);
    EXPECT_EQ(frame->GetMenuBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar(), nullptr);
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
    ExpectControls(dialog->m_panel, {{"wxScrolledWindow", "", "scrolledMessage"},
                                     {"wxCheckBox", kSetByWindow, "check"},
                                     {"wxButton", "OK", "button"}});
    // The message sits in a window of its own, which scrolls when it is long.
    ExpectControls(dialog->m_scrolledMessage, {{"wxStaticText", "", "staticText"}});
    EXPECT_EQ(dialog->GetName(), "dialog");
    EXPECT_TRUE(dialog->m_checkBoxWatch->GetValue());
    EXPECT_FALSE(dialog->m_checkBoxWatch->Is3State());
    EXPECT_EQ(dialog->m_staticTextMessage->GetFont().GetPointSize(), 10);
    EXPECT_NE(dialog->m_button->GetId(), wxID_OK);
    EXPECT_FALSE(SendButtonClick(dialog->m_button));
}

TEST_F(LayoutTest, HistoryWindowControlsInTabOrderAndHandlersLetEventsPass) {
    HistoryLayout* frame = new HistoryLayout;
    ExpectControls(frame->m_panel, {{"wxStaticText", "Websites", "staticText"},
                                    {"wxDataViewCtrl", "", "sites"},
                                    {"wxStaticText", kSetByWindow, "staticText"},
                                    {"wxDataViewCtrl", "", "history"}});
    EXPECT_EQ(frame->GetName(), "frame");
    // The window titles the columns by number.
    EXPECT_EQ(frame->m_dataViewSites->GetColumnCount(), 3u);
    EXPECT_EQ(frame->m_dataViewHistory->GetColumnCount(), 4u);
    for (wxDataViewCtrl* list : {frame->m_dataViewSites, frame->m_dataViewHistory}) {
        wxDataViewEvent activated(wxEVT_DATAVIEW_ITEM_ACTIVATED, list, wxDataViewItem());
        EXPECT_FALSE(list->GetEventHandler()->ProcessEvent(activated)) << list->GetName();
    }
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(frame);
    EXPECT_FALSE(frame->GetEventHandler()->ProcessEvent(escape));
}
