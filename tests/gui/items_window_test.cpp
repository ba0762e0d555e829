// The items window: the ticks it shows, the file it writes back, and how it keeps the
// main window and the search pass waiting.
#include <gtest/gtest.h>
#include <wx/checklst.h>

#include <memory>

#include "tests/support/dialog_expectations.h"
#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/quiet_desktop.h"
#include "tests/support/test_server.h"
#include "tests/support/ui_input.h"
#include "tests/support/wait_until.h"
#include "ui/items_window.h"
#include "watch/item_file.h"

namespace {

class ItemsWindowTest : public GuiTest {
protected:
    // Opens the items window of the selected site through the items button.
    SS* OpenItems(FR& frame) {
        SendButtonClick(frame.m_buttonItems);
        WaitUntil([] { return ShownItems() != nullptr; });
        return ShownItems();
    }

    static SS* ShownItems() { return ShownItemsWindow(); }

    static wxCheckListBox* List(SS* items) { return items->m_checkListItems; }
    static wxWindow* Button(SS* items) { return items->m_button; }

    static bool IsOpen(SS* items) {
        for (wxWindow* window : wxTopLevelWindows) {
            if (window == items) return true;
        }
        return false;
    }

    TestServer server;
};

}  // namespace

TEST_F(ItemsWindowTest, ShowsTicksAndWritesFlagsBackUnchanged) {
    const std::string site = server.Url("/news/a/b?x=1&y=2");
    server.SetPage("/news/a/b", "<p>abc</p><p>def</p><p>ghi</p>");
    FR* frame = OpenMainWindow({site});
    WriteBytes(ItemFileName(site), "1abc\r\n0def\r\nxghi");
    SS* items = OpenItems(*frame);
    ASSERT_NE(items, nullptr);

    EXPECT_EQ(items->GetTitle(), "Varnwatch - Items");
    EXPECT_EQ(items->GetSize(), wxSize(663, 492));
    EXPECT_EQ(items->GetParent(), frame);
    ASSERT_EQ(items->GetIcons().GetIconCount(), 1u);
    auto* heading = items->m_staticTextWebsite;
    EXPECT_EQ(heading->GetLabelText(), wxString::FromUTF8("\n" + site));
    EXPECT_NE(items->FindWindowByLabel(wxString::FromUTF8(
                  "Die gesetzten Einträge werden beobachtet. Sie brauchen im Normalfall nichts "
                  "ändern.")),
              nullptr);

    wxCheckListBox* list = List(items);
    ASSERT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(list->GetString(0), "abc");
    EXPECT_EQ(list->GetString(1), "def");
    EXPECT_EQ(list->GetString(2), "ghi");
    EXPECT_TRUE(list->IsChecked(0));
    EXPECT_FALSE(list->IsChecked(1));
    EXPECT_TRUE(list->IsChecked(2));
    EXPECT_FALSE(frame->IsEnabled());

    ClickOn(Button(items));
    WaitUntil([&] { return !IsOpen(items); });
    EXPECT_FALSE(IsOpen(items));
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "1abc\n0def\n1ghi\n");
}

TEST_F(ItemsWindowTest, ClickingATickUnwatchesAndCloseBoxWritesLikeTheButton) {
    const std::string site = server.Url("/p");
    server.SetPage("/p", "<p>abc</p><p>def</p>");
    FR* frame = OpenMainWindow({site});
    ASSERT_EQ(ReadBytes(ItemFileName(site)), "1abc\n1def\n");
    SS* items = OpenItems(*frame);
    ASSERT_NE(items, nullptr);
    // The tick box of the first entry sits at the left end of its row.
    ClickOn(List(items), wxPoint(12, 10));
    ASSERT_FALSE(List(items)->IsChecked(0));
    items->Close();
    WaitUntil([&] { return !IsOpen(items); });
    EXPECT_FALSE(IsOpen(items));
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "0abc\n1def\n");
}

TEST_F(ItemsWindowTest, BytesAndEmptyLinesSurvive) {
    const std::string site = server.Url("/p");
    server.SetPage("/p", "<p>x</p>");
    FR* frame = OpenMainWindow({site});
    // UTF-8, Windows-1252 with an entity, an empty line and a flag without text.
    const std::string file = "1gr\xc3\xbcn\n0caf\xe9 &euro;\n\n1\n";
    WriteBytes(ItemFileName(site), file);
    SS* items = OpenItems(*frame);
    ASSERT_EQ(List(items)->GetCount(), 4u);
    EXPECT_EQ(List(items)->GetString(0), wxString::FromUTF8("grün"));
    EXPECT_EQ(List(items)->GetString(1), wxString::FromUTF8("café €"));
    EXPECT_EQ(List(items)->GetString(2), "");
    EXPECT_TRUE(List(items)->IsChecked(2));
    delete items;
    // Shown readably, written back as the bytes they were.
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "1gr\xc3\xbcn\n0caf\xe9 &euro;\n1\n1\n");
}

TEST_F(ItemsWindowTest, SiteWithoutItemFileShowsNothingAndWritesNothing) {
    // The page cannot be fetched, so no pass has stored the site's items yet.
    const std::string site = server.Url("/no file");
    FR* frame = nullptr;
    wxTEST_DIALOG(frame = OpenMainWindow({site}), ExpectFailureBox());
    SS* items = OpenItems(*frame);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(List(items)->GetCount(), 0u);
    delete items;
    EXPECT_FALSE(std::filesystem::exists(ItemFileName(site)));
    EXPECT_TRUE(frame->IsEnabled());
}

TEST_F(ItemsWindowTest, APasswordIsHiddenAndTheFileNamedWithItIsTakenOverWithItsFlags) {
    // Not there yet: the first pass stores nothing, so the window meets the old file first.
    const std::string site = "http://anna:geheim@" + server.Url("/konto").substr(7);
    const std::string shown =
        "http://anna:\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2@" + server.Url("/konto").substr(7);
    FR* frame = nullptr;
    wxTEST_DIALOG(frame = OpenMainWindow({site}), ExpectFailureBox());
    std::string oldName = site + ".txt";
    std::erase(oldName, '/');
    WriteBytes(oldName, "1stand\n0werbung\n");
    frame->m_listBoxSites->SetSelection(0);
    SS* items = OpenItems(*frame);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->m_staticTextWebsite->GetLabelText().utf8_string(), "\n" + shown);
    EXPECT_EQ(items->m_staticTextWebsite->GetToolTipText().utf8_string(), shown);
    ASSERT_EQ(List(items)->GetCount(), 2u);
    EXPECT_TRUE(List(items)->IsChecked(0));
    EXPECT_FALSE(List(items)->IsChecked(1));
    delete items;
    EXPECT_FALSE(std::filesystem::exists(oldName));
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "1stand\n0werbung\n");
    EXPECT_EQ(ItemFileName(site).find("geheim"), std::string::npos);
}

TEST_F(ItemsWindowTest, TheHourRunsOutWhileTheWindowIsOpenAndItsSiteIsCheckedWhenItCloses) {
    const std::string site = server.Url("/p"), other = server.Url("/q");
    server.SetPage("/p", "<p>alt</p><p>zwei</p>");
    server.SetPage("/q", "<p>vorher</p>");
    FR* frame = OpenMainWindow({site, other});
    QuietDesktop desktop;
    SS* items = OpenItems(*frame);
    ASSERT_NE(items, nullptr);
    List(items)->Check(0, false);

    // Both pages change, the first at the position the user is about to unwatch, and
    // the hour is up.
    server.SetPage("/p", "<p>neu</p><p>zwei</p>");
    server.SetPage("/q", "<p>nachher</p>");
    const std::string fileUnderWindow = ReadBytes(ItemFileName(site));
    frame->Schedule().SetTimeLeft(0, 1);
    wxTimerEvent tick(frame->m_timer);
    frame->OnTimer(tick);
    TellWaitingAlerts();
    // The other site is checked on time, and the desktop told at once; its dialog waits.
    EXPECT_EQ(server.HitCount("/q"), 2);
    ASSERT_EQ(desktop.notified.size(), 1u);
    EXPECT_EQ(desktop.notified[0], wxString::FromUTF8(other + "\nnachher"));
    // The site under the window is neither fetched nor written.
    EXPECT_EQ(server.HitCount("/p"), 1);
    EXPECT_EQ(ReadBytes(ItemFileName(site)), fileUnderWindow);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0),
              wxString::FromUTF8("nächste Suche in 59:60 Minuten"));

    // Closing writes the unwatched flag first; the site is checked then and raises no
    // alert of its own; the waiting dialog comes.
    wxTEST_DIALOG(
        {
            ClickOn(Button(items));
            WaitUntil([&] { return !IsOpen(items) && server.HitCount("/p") == 2; });
            TellWaitingAlerts();
        },
        wxExpectModal<CF>(wxExpectModal<CF>::keepWatching));
    EXPECT_EQ(server.HitCount("/p"), 2);
    EXPECT_EQ(server.HitCount("/q"), 2);
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "0neu\n1zwei\n");
    EXPECT_EQ(ReadBytes(ItemFileName(other)), "1nachher\n");
    // Every other site keeps its hour.
    EXPECT_EQ(frame->Schedule().MinutesLeft(), 59);

    // After the window is gone, a new one reads the file as the pass left it.
    SS* again = OpenItems(*frame);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(List(again)->GetString(0), "neu");
    EXPECT_FALSE(List(again)->IsChecked(0));
}

TEST_F(ItemsWindowTest, ClosingTheMainWindowFirstStillWritesTheTicks) {
    const std::string site = server.Url("/p");
    server.SetPage("/p", "<p>abc</p>");
    FR* frame = OpenMainWindow({site});
    SS* items = OpenItems(*frame);
    ASSERT_NE(items, nullptr);
    List(items)->Check(0, false);
    delete frame;
    EXPECT_TRUE(wxTopLevelWindows.empty());
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "0abc\n");
}
