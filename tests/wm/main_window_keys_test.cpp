// The main window from the keyboard, under a window manager: the tab order, Space on
// every button, the Delete key in the site list, and the focus when the window is left.
#include <gtest/gtest.h>

#include <utility>

#include "tests/support/dialog_expectations.h"
#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/test_server.h"
#include "tests/support/wait_until.h"
#include "tests/wm/active_window.h"
#include "tests/wm/keyboard.h"
#include "ui/items_window.h"

namespace {

// The delete question, answered with `answer`; its buttons must read in German, which
// the toolkit's stock labels only do where its translations are installed.
class ExpectDeleteQuestion : public wxExpectModalBase<wxMessageDialog, ExpectDeleteQuestion> {
public:
    explicit ExpectDeleteQuestion(int answer) : m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage(), wxString::FromUTF8("Wollen Sie diese Url löschen?"));
        EXPECT_EQ(dialog->GetCaption(), "Varnwatch");
        EXPECT_EQ(dialog->GetMessageDialogStyle() & (wxYES_NO | wxICON_QUESTION),
                  wxYES_NO | wxICON_QUESTION);
        EXPECT_EQ(dialog->GetYesLabel(), "_Ja");  // GTK's mark of the Alt letter
        EXPECT_EQ(dialog->GetNoLabel(), "_Nein");
        return m_answer;
    }

private:
    int m_answer;
};

class MainWindowKeysTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        server.SetPage("/a", "<p>A</p>");
        server.SetPage("/b", "<p>B</p>");
    }

    // Opens the main window and waits until the window manager has made it active.
    FR* OpenActiveMainWindow(const std::vector<std::string>& sites) {
        FR* frame = OpenMainWindow(sites);
        EXPECT_TRUE(WaitUntilActive(frame)) << "active: " << ActiveWindowTitle();
        return frame;
    }

    // The control that has the keyboard focus, by the name the user sees it under.
    static std::string Focused(FR& frame) {
        const std::pair<wxWindow*, const char*> controls[] = {
            {frame.m_textCtrlUrl, "URL field"}, {frame.m_buttonAdd, "add"},
            {frame.m_buttonDelete, "delete"},   {frame.m_buttonItems, "items"},
            {frame.m_listBoxSites, "list"},     {frame.m_buttonSearch, "search"}};
        wxWindow* focus = wxWindow::FindFocus();
        for (const auto& [control, name] : controls) {
            if (focus == control) return name;
        }
        return focus ? "another control: " + focus->GetName().utf8_string() : "nothing";
    }

    // Walks with Tab from the URL field to `target`, as a keyboard user would.
    static void TabTo(FR& frame, wxWindow* target) {
        frame.m_textCtrlUrl->SetFocus();
        WaitUntil([&] { return wxWindow::FindFocus() == frame.m_textCtrlUrl; });
        for (int presses = 0; presses < 6 && wxWindow::FindFocus() != target; ++presses) {
            PressKey(WXK_TAB);
        }
        ASSERT_EQ(wxWindow::FindFocus(), target) << "stuck at " << Focused(frame);
    }

    static std::vector<std::string> Entries(FR& frame) {
        std::vector<std::string> entries;
        for (unsigned int i = 0; i < frame.m_listBoxSites->GetCount(); ++i) {
            entries.push_back(frame.m_listBoxSites->GetString(i).utf8_string());
        }
        return entries;
    }

    TestServer server;
};

SS* OpenItemsWindow() { return ShownItemsWindow(); }

}  // namespace

TEST_F(MainWindowKeysTest, TabWalksTheControlsInVisualOrder) {
    FR* frame = OpenActiveMainWindow({server.Url("/a")});
    frame->m_textCtrlUrl->SetFocus();
    WaitUntil([&] { return Focused(*frame) == "URL field"; });
    ASSERT_EQ(Focused(*frame), "URL field");
    for (const char* next : {"add", "delete", "items", "list", "search", "URL field"}) {
        PressKey(WXK_TAB);
        EXPECT_EQ(Focused(*frame), next);
    }
    for (const char* previous : {"search", "list", "items", "delete", "add", "URL field"}) {
        PressKey(WXK_TAB, wxMOD_SHIFT);
        EXPECT_EQ(Focused(*frame), previous);
    }
}

TEST_F(MainWindowKeysTest, SpaceOnEachButtonRunsItsCommand) {
    FR* frame = OpenActiveMainWindow({server.Url("/a")});

    frame->m_textCtrlUrl->SetValue(wxString::FromUTF8(server.Url("/b")));
    ASSERT_NO_FATAL_FAILURE(TabTo(*frame, frame->m_buttonAdd));
    PressKey(' ');
    EXPECT_TRUE(WaitForPass(*frame));  // the pass runs on its own thread
    EXPECT_EQ(Entries(*frame), (std::vector<std::string>{server.Url("/a"), server.Url("/b")}));
    EXPECT_EQ(server.HitCount("/b"), 1);

    ASSERT_NO_FATAL_FAILURE(TabTo(*frame, frame->m_buttonDelete));
    wxTEST_DIALOG(PressKey(' '), ExpectDeleteQuestion(wxID_NO));
    EXPECT_EQ(Entries(*frame).size(), 2u);

    ASSERT_NO_FATAL_FAILURE(TabTo(*frame, frame->m_buttonItems));
    PressKey(' ');
    SS* items = OpenItemsWindow();
    ASSERT_NE(items, nullptr);
    items->Close();
    WaitUntil([&] { return frame->IsEnabled(); });  // the items window kept it disabled
    ASSERT_TRUE(WaitUntilActive(frame)) << "active: " << ActiveWindowTitle();
    // The closed window's site is checked again on a pass of its own; it is over first.
    EXPECT_TRUE(WaitUntil(
        [&] { return !frame->Schedule().RecheckDue() && !frame->Schedule().PassRunning(); }));

    const int searchesBefore = server.HitCount("/a");
    ASSERT_NO_FATAL_FAILURE(TabTo(*frame, frame->m_buttonSearch));
    PressKey(' ');
    EXPECT_TRUE(WaitForPass(*frame));
    EXPECT_EQ(server.HitCount("/a"), searchesBefore + 1);
}

TEST_F(MainWindowKeysTest, DeleteKeyInTheListAsksAndDeletesOnYes) {
    FR* frame = OpenActiveMainWindow({server.Url("/a"), server.Url("/b")});
    wxListBox* list = frame->m_listBoxSites;
    list->SetFocus();
    WaitUntil([&] { return Focused(*frame) == "list"; });
    ASSERT_EQ(Focused(*frame), "list");
    // The other keys still move through the list.
    PressKey(WXK_DOWN);
    ASSERT_EQ(list->GetSelection(), 1);

    wxTEST_DIALOG(PressKey(WXK_DELETE), ExpectDeleteQuestion(wxID_NO));
    EXPECT_EQ(Entries(*frame).size(), 2u);

    wxTEST_DIALOG(PressKey(WXK_DELETE), ExpectDeleteQuestion(wxID_YES));
    EXPECT_EQ(Entries(*frame), std::vector<std::string>{server.Url("/a")});
    EXPECT_EQ(ReadBytes("websites.txt"), server.Url("/a") + "\n");
}

TEST_F(MainWindowKeysTest, DeleteKeyInTheUrlFieldOnlyEditsTheField) {
    FR* frame = OpenActiveMainWindow({server.Url("/a")});
    wxTextCtrl* field = frame->m_textCtrlUrl;
    field->SetFocus();
    field->SetValue("xy");
    field->SetInsertionPoint(0);
    WaitUntil([&] { return wxWindow::FindFocus() == field; });
    PressKey(WXK_DELETE);
    EXPECT_EQ(field->GetValue(), "y");
    EXPECT_EQ(Entries(*frame).size(), 1u);
}

TEST_F(MainWindowKeysTest, LeftForAnotherWindowItLeavesTheKeyboardThere) {
    FR* frame = OpenActiveMainWindow({});
    frame->m_listBoxSites->SetFocus();
    WaitUntil([&] { return Focused(*frame) == "list"; });
    ASSERT_EQ(Focused(*frame), "list");
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "Ein anderes Fenster");
    wxTextCtrl* otherField = new wxTextCtrl(other, wxID_ANY);
    other->Show();
    ASSERT_TRUE(WaitUntilSettledOn(other)) << "active: " << ActiveWindowTitle();
    PressKey('x');
    EXPECT_EQ(otherField->GetValue(), "x");
    EXPECT_EQ(frame->m_textCtrlUrl->GetValue(), "");

    // Back in the main window, the URL field has the keyboard.
    other->Destroy();
    ASSERT_TRUE(WaitUntilActive(frame)) << "active: " << ActiveWindowTitle();
    WaitUntil([&] { return Focused(*frame) == "URL field"; });
    EXPECT_EQ(Focused(*frame), "URL field");
}
