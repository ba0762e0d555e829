// The program's keys and dialogs under a window manager, as a keyboard user meets them:
// F5 searches from anywhere in the main window, Escape closes the items window, and
// after the delete question the keyboard is where it was, whatever the answer.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/checklst.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>

#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/test_server.h"
#include "tests/support/wait_until.h"
#include "tests/support/window_geometry.h"
#include "tests/wm/active_window.h"
#include "tests/wm/keyboard.h"
#include "ui/items_window.h"
#include "watch/item_file.h"

namespace {

// What the real delete question showed, seen once the window manager made it active.
struct SeenBox {
    bool active = false;
    std::string address;  // its secondary text
    wxRect frame;         // on the screen, decorations included
    unsigned long iconWidth = 0;
};

// Waits for the program's real message box (run by the toolkit's own loop, where only
// timers reach us), records it and answers it with `answer`. A box that never becomes
// active is answered with Cancel after a while, so that a fault fails the test instead
// of hanging it.
class AnswerTheBox {
public:
    explicit AnswerTheBox(std::function<void(GtkWidget* box)> answer)
        : m_answer(std::move(answer)) {
        m_giveUpAt = wxGetLocalTimeMillis() + 10000;
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        m_timer.Start(50);
    }

    const SeenBox& seen() const { return m_seen; }

private:
    void Tick() {
        GtkWidget* box = ShownMessageBox();
        const bool late = wxGetLocalTimeMillis() > m_giveUpAt;
        if (box == nullptr) {
            if (late) m_timer.Stop();
            return;
        }
        if (ActiveWindowTitle() != "Varnwatch") {
            if (late) {
                m_timer.Stop();
                gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
            }
            return;
        }
        m_timer.Stop();
        m_seen.active = true;
        gchar* secondary = nullptr;
        g_object_get(box, "secondary-text", &secondary, nullptr);
        m_seen.address = secondary ? secondary : "";
        g_free(secondary);
        GdkRectangle frame;
        gdk_window_get_frame_extents(gtk_widget_get_window(box), &frame);
        m_seen.frame = wxRect(frame.x, frame.y, frame.width, frame.height);
        m_seen.iconWidth = ActiveWindowIconWidth();
        m_answer(box);
    }

    std::function<void(GtkWidget*)> m_answer;
    wxTimer m_timer;
    wxLongLong m_giveUpAt;
    SeenBox m_seen;
};

// A key into the box; the box's own loop handles it.
std::function<void(GtkWidget*)> Key(int keyCode) {
    return [keyCode](GtkWidget*) { wxUIActionSimulator().Char(keyCode); };
}
// The Yes button, as a click on it would answer.
void Yes(GtkWidget* box) { gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_YES); }

class DesktopKeysTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        for (const char* page : {"/a", "/b", "/c"}) server.SetPage(page, "<p>x</p>");
    }

    FR* OpenActiveMainWindow(const std::vector<std::string>& sites) {
        FR* frame = OpenMainWindow(sites);
        EXPECT_TRUE(WaitUntilActive(frame)) << "active: " << ActiveWindowTitle();
        return frame;
    }

    // Presses Delete in the list and answers the question that comes; afterwards the
    // main window is active again.
    SeenBox DeleteAnswering(FR& frame, std::function<void(GtkWidget*)> answer) {
        RealModalScope realDialogs;
        AnswerTheBox box(std::move(answer));
        PressKey(WXK_DELETE);
        EXPECT_TRUE(WaitUntilSettledOn(&frame)) << "active: " << ActiveWindowTitle();
        return box.seen();
    }

    TestServer server;
};

}  // namespace

TEST_F(DesktopKeysTest, F5SearchesFromEveryControlOfTheMainWindow) {
    FR* frame = OpenActiveMainWindow({server.Url("/a")});
    const struct {
        const char* where;
        wxWindow* control;
    } cases[] = {
        {"URL field", frame->m_textCtrlUrl},
        {"site list", frame->m_listBoxSites},
        {"add button", frame->m_buttonAdd},
        {"search button", frame->m_buttonSearch},
    };
    for (const auto& c : cases) {
        c.control->SetFocus();
        WaitUntil([&] { return wxWindow::FindFocus() == c.control; });
        const int before = server.HitCount("/a");
        PressKey(WXK_F5);
        EXPECT_TRUE(WaitForPass(*frame)) << c.where;  // the pass runs on its own thread
        EXPECT_EQ(server.HitCount("/a"), before + 1) << c.where;
        EXPECT_EQ(wxWindow::FindFocus(), c.control) << c.where;
    }
    // With a modifier it is not the search key.
    const int before = server.HitCount("/a");
    PressKey(WXK_F5, wxMOD_CONTROL);
    EXPECT_EQ(server.HitCount("/a"), before);
}

TEST_F(DesktopKeysTest, EscapeClosesTheItemsWindowWhichOpenedOverTheMainWindow) {
    const std::string site = server.Url("/a");
    // The page holds what the file does: the check after the window closes keeps it.
    server.SetPage("/a", "<p>abc</p><p>def</p>");
    FR* frame = OpenActiveMainWindow({site});
    EXPECT_TRUE(MoveAndWait(frame, wxPoint(250, 250)));
    WriteBytes(ItemFileName(site), "1abc\n1def\n");
    SendButtonClick(frame->m_buttonItems);
    SS* items = ShownItemsWindow();
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(WaitUntilSettledOn(items)) << "active: " << ActiveWindowTitle();
    const wxPoint itemsCentre = CentreOf(items->GetScreenRect());
    const wxPoint frameCentre = CentreOf(frame->GetScreenRect());
    EXPECT_LE(std::abs(itemsCentre.x - frameCentre.x), 30);
    EXPECT_LE(std::abs(itemsCentre.y - frameCentre.y), 30);

    PressKey(' ');  // unticks the first entry, which has the keyboard
    PressKey(WXK_ESCAPE);
    WaitUntil([] { return wxTopLevelWindows.size() == 1u; });
    EXPECT_EQ(wxTopLevelWindows.size(), 1u);
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "0abc\n1def\n");
    EXPECT_TRUE(WaitUntilActive(frame)) << "active: " << ActiveWindowTitle();
}

TEST_F(DesktopKeysTest, TheDeleteQuestionNamesTheAddressDefaultsToNoAndGivesTheKeyboardBack) {
    const std::vector<std::string> sites{server.Url("/a"), server.Url("/b"), server.Url("/c")};
    FR* frame = OpenActiveMainWindow(sites);
    EXPECT_TRUE(MoveAndWait(frame, wxPoint(250, 250)));
    frame->m_textCtrlUrl->ChangeValue("typed");
    wxListBox* list = frame->m_listBoxSites;
    list->SetFocus();
    list->SetSelection(1);
    WaitUntil([&] { return wxWindow::FindFocus() == list; });

    // Return takes the default answer, which keeps the entry.
    SeenBox seen = DeleteAnswering(*frame, Key(WXK_RETURN));
    ASSERT_TRUE(seen.active);
    EXPECT_EQ(seen.address, sites[1]);
    EXPECT_EQ(seen.iconWidth, 44u);
    const wxPoint boxCentre = CentreOf(seen.frame);
    const wxPoint frameCentre = CentreOf(frame->GetScreenRect());
    EXPECT_LE(std::abs(boxCentre.x - frameCentre.x), 30) << boxCentre.x << " " << frameCentre.x;
    EXPECT_LE(std::abs(boxCentre.y - frameCentre.y), 30) << boxCentre.y << " " << frameCentre.y;
    EXPECT_EQ(list->GetCount(), 3u);
    WaitUntil([&] { return wxWindow::FindFocus() == list; });
    EXPECT_EQ(wxWindow::FindFocus(), list);

    // Escape, and Delete asks again: the keyboard stayed in the list.
    seen = DeleteAnswering(*frame, Key(WXK_ESCAPE));
    ASSERT_TRUE(seen.active);
    WaitUntil([&] { return wxWindow::FindFocus() == list; });
    EXPECT_EQ(wxWindow::FindFocus(), list);
    seen = DeleteAnswering(*frame, Yes);
    ASSERT_TRUE(seen.active) << "Delete after Escape did not ask again";
    EXPECT_EQ(seen.address, sites[1]);
    EXPECT_EQ(frame->m_textCtrlUrl->GetValue(), "typed");

    // Deleted: the next entry took its place and is selected, the list keeps the keyboard,
    // and the next Delete asks about that entry.
    EXPECT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetSelection(), 1);
    WaitUntil([&] { return wxWindow::FindFocus() == list; });
    EXPECT_EQ(wxWindow::FindFocus(), list);
    seen = DeleteAnswering(*frame, Key(WXK_ESCAPE));
    EXPECT_EQ(seen.address, sites[2]);
}

TEST_F(DesktopKeysTest, TheAboutBoxOpensOverTheMainWindowAndEscapeGivesTheKeyboardBack) {
    FR* frame = OpenActiveMainWindow({server.Url("/a")});
    EXPECT_TRUE(MoveAndWait(frame, wxPoint(250, 250)));
    wxListBox* list = frame->m_listBoxSites;
    list->SetFocus();
    WaitUntil([&] { return wxWindow::FindFocus() == list; });

    wxCommandEvent info(wxEVT_MENU, frame->m_menuItemInfo->GetId());
    frame->GetEventHandler()->ProcessEvent(info);
    GtkWidget* box = nullptr;
    WaitUntil([&] {
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item != nullptr; item = item->next) {
            if (GTK_IS_ABOUT_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)) &&
                gtk_window_is_active(GTK_WINDOW(item->data))) {
                box = GTK_WIDGET(item->data);
            }
        }
        g_list_free(windows);
        return box != nullptr;
    });
    ASSERT_NE(box, nullptr) << "active: " << ActiveWindowTitle();
    // The window manager places the box after it is shown.
    const auto boxCentreNow = [box] {
        GdkRectangle extents;
        gdk_window_get_frame_extents(gtk_widget_get_window(box), &extents);
        return CentreOf(wxRect(extents.x, extents.y, extents.width, extents.height));
    };
    const wxPoint frameCentre = CentreOf(frame->GetScreenRect());
    WaitUntil([&] {
        const wxPoint centre = boxCentreNow();
        return std::abs(centre.x - frameCentre.x) <= 30 && std::abs(centre.y - frameCentre.y) <= 30;
    });
    const wxPoint boxCentre = boxCentreNow();
    EXPECT_LE(std::abs(boxCentre.x - frameCentre.x), 30) << boxCentre.x << " " << frameCentre.x;
    EXPECT_LE(std::abs(boxCentre.y - frameCentre.y), 30) << boxCentre.y << " " << frameCentre.y;
    // The icon reaches the window manager's property after the box is active.
    WaitUntil([] { return ActiveWindowIconWidth() == 44u; });
    EXPECT_EQ(ActiveWindowIconWidth(), 44u);

    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilSettledOn(frame)) << "active: " << ActiveWindowTitle();
    WaitUntil([&] { return wxWindow::FindFocus() == list; });
    EXPECT_EQ(wxWindow::FindFocus(), list);
}
