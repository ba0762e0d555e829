// The main window as it starts and closes: texts, the site list and websites.txt.
#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/tooltip.h>

#include <memory>

#include "tests/support/dialog_expectations.h"
#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/recording_log.h"
#include "tests/support/test_server.h"
#include "tests/support/ui_input.h"

namespace {

std::vector<wxString> Entries(FR& frame) {
    std::vector<wxString> entries;
    for (unsigned int i = 0; i < frame.m_listBoxSites->GetCount(); ++i) {
        entries.push_back(frame.m_listBoxSites->GetString(i));
    }
    return entries;
}

}  // namespace

// Every listed address points at the local server (or cannot be fetched at all), so
// the first pass that the window runs never reaches out of this machine.
class MainFrameTest : public GuiTest {
protected:
    // A page is served there: an address that is not found fails like one that cannot
    // be reached.
    std::string Site(const std::string& path) {
        server.SetPage(path, "<p>page</p>");
        return server.Url(path);
    }
    wxString DisplaySite(const std::string& path) { return wxString::FromUTF8(Site(path)); }

    // An empty address fails to download: the pass ends with one error box.
    static FR* NewFrameAnsweringErrorBox() {
        FR* frame = nullptr;
        wxTEST_DIALOG(
            {
                frame = new FR;
                frame->Show();
                TellWaitingAlerts();
            },
            ExpectFailureBox());
        return frame;
    }

    TestServer server;
};

TEST_F(MainFrameTest, StartsWithGermanTextsTitleAndEmptyList) {
    FR* frame = new FR;
    EXPECT_EQ(frame->GetTitle(), "Varnwatch - 1.0.0");
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->GetSize(), wxSize(776, 417));
    ASSERT_EQ(frame->GetIcons().GetIconCount(), 1u);
    EXPECT_EQ(frame->GetIcons().GetIconByIndex(0).GetWidth(), 44);
    EXPECT_EQ(frame->m_menubar->GetMenuLabelText(0), "Ansicht");
    EXPECT_EQ(frame->m_menuItemHistory->GetItemLabelText(), "Verlauf");
    ASSERT_NE(frame->m_menuItemHistory->GetAccel(), nullptr);
    EXPECT_EQ(frame->m_menuItemHistory->GetAccel()->ToString(), "Ctrl+H");
    EXPECT_EQ(frame->m_menubar->GetMenuLabelText(1), "Hilfe");
    EXPECT_EQ(frame->m_menuItemInfo->GetItemLabelText(), "Info");
    EXPECT_EQ(frame->m_buttonAdd->GetLabelText(), wxString::FromUTF8("füge Url zu Websites hinzu"));
    EXPECT_EQ(frame->m_buttonDelete->GetLabelText(), wxString::FromUTF8("lösche Url von Websites"));
    EXPECT_EQ(frame->m_buttonItems->GetLabelText(), wxString::FromUTF8("zu beobachtende Einträge"));
    EXPECT_EQ(frame->m_buttonSearch->GetLabelText(), "jetzt suchen");
    ASSERT_NE(frame->m_textCtrlUrl->GetToolTip(), nullptr);
    EXPECT_EQ(frame->m_textCtrlUrl->GetToolTip()->GetTip(),
              wxString::FromUTF8("einfügen von URLs mit Strg-v"));
    EXPECT_EQ(frame->m_listBoxSites->GetCount(), 0u);
    EXPECT_EQ(frame->m_version, "1.0.0");
    EXPECT_EQ(frame->m_language, 0);
    EXPECT_FALSE(frame->IsShown());
}

TEST_F(MainFrameTest, LoadsEveryLineEndAndSelectsFirstEntry) {
    struct Case {
        std::string file;
        std::vector<wxString> entries;
    };
    const std::string a = Site("/a"), b = Site("/b"), last = Site("/b/last-without-line-end");
    const Case cases[] = {
        {a + "\r\n" + b + "\r\n", {a, b}},
        {a + "\r" + b, {a, b}},
        {a + "\n" + last, {a, last}},
    };
    for (const Case& c : cases) {
        WriteBytes("websites.txt", c.file);
        std::unique_ptr<FR> frame(new FR);
        EXPECT_EQ(Entries(*frame), c.entries) << c.file;
        EXPECT_EQ(frame->m_listBoxSites->GetSelection(), 0) << c.file;
    }
}

TEST_F(MainFrameTest, EmptyLinesAndBlanksBecomeEntriesAsTheyStand) {
    WriteBytes("websites.txt", Site("/a") + "\n\n  " + Site("/b") + "  \n");
    std::unique_ptr<FR> frame(NewFrameAnsweringErrorBox());
    EXPECT_EQ(Entries(*frame),
              (std::vector<wxString>{DisplaySite("/a"), "", "  " + DisplaySite("/b") + "  "}));
    EXPECT_EQ(frame->m_listBoxSites->GetSelection(), 0);
}

TEST_F(MainFrameTest, ClosingWritesEveryEntryWithOneLineFeed) {
    WriteBytes("websites.txt", Site("/first") + "\r\n\r\n" + Site("/second"));
    delete NewFrameAnsweringErrorBox();
    EXPECT_EQ(ReadBytes("websites.txt"), Site("/first") + "\n\n" + Site("/second") + "\n");

    // A list emptied by deleting its only entry stays an empty file.
    WriteBytes("websites.txt", Site("/only") + "\n");
    {
        std::unique_ptr<FR> frame(new FR);
        wxTEST_DIALOG(SendButtonClick(frame->m_buttonDelete),
                      wxExpectModal<wxMessageDialog>(wxYES));
        EXPECT_TRUE(Entries(*frame).empty());
    }
    EXPECT_TRUE(std::filesystem::exists("websites.txt"));
    EXPECT_EQ(std::filesystem::file_size("websites.txt"), 0u);
}

TEST_F(MainFrameTest, MissingListGivesEmptyFileOnCloseWithoutReport) {
    RecordingLog log;
    delete new FR;
    EXPECT_EQ(log.text, "");
    EXPECT_EQ(ReadBytes("websites.txt"), "");
}

TEST_F(MainFrameTest, BytesSurviveStartAndCloseUnchanged) {
    // Valid UTF-8, Latin-1 bytes that are not UTF-8, a lone continuation byte, an empty line.
    const std::string file = Site(
                                 "/b\xc3\xbc"
                                 "cher") +
                             "\n\n" + Site("/x\xe4\xf6\xfc") + "\n" + Site("/\x80\xff") + "\n";
    WriteBytes("websites.txt", file);
    {
        std::unique_ptr<FR> frame(NewFrameAnsweringErrorBox());
        EXPECT_EQ(frame->m_listBoxSites->GetString(0), DisplaySite("/b\xc3\xbc"
                                                                   "cher"));
    }
    EXPECT_EQ(ReadBytes("websites.txt"), file);
}

TEST_F(MainFrameTest, ZeroByteInAnAddressSurvives) {
    // The list box would end the entry at the zero byte; the entry must not lose the rest.
    // No download can request such an address, so the pass reports it.
    const std::string file = Site("/a") + std::string("\0tail", 5) + "\n" + Site("/b") + "\n";
    WriteBytes("websites.txt", file);
    delete NewFrameAnsweringErrorBox();
    EXPECT_EQ(ReadBytes("websites.txt"), file);
}

TEST_F(MainFrameTest, UnreadableListIsReportedAndNeverOverwritten) {
    // A link that points at itself cannot be opened, even by root.
    std::filesystem::create_symlink("websites.txt", "websites.txt");
    RecordingLog log;
    {
        std::unique_ptr<FR> frame(new FR);
        EXPECT_EQ(frame->m_listBoxSites->GetCount(), 0u);
    }
    EXPECT_NE(log.text.Find("websites.txt"), wxNOT_FOUND) << log.text;
    EXPECT_TRUE(std::filesystem::is_symlink("websites.txt"));
}

TEST_F(MainFrameTest, ListThatCannotBeReadBackIsNotReplacedByEmptyOne) {
    // A directory opens but cannot be read; through a link the save would replace the link.
    std::filesystem::create_directory("real");
    std::filesystem::create_directory_symlink("real", "websites.txt");
    RecordingLog log;
    delete new FR;
    EXPECT_TRUE(std::filesystem::is_symlink("websites.txt"));
    EXPECT_NE(log.text.Find("websites.txt"), wxNOT_FOUND) << log.text;
}

TEST_F(MainFrameTest, ChangesToAnUnreadableListAreToldOnceAndNeverSaved) {
    server.SetPage("/a", "<p>a</p>");
    std::filesystem::create_symlink("websites.txt", "websites.txt");
    RecordingLog log;
    std::unique_ptr<FR> frame(new FR);
    const wxString notice = wxString::FromUTF8(
        "Die Liste der Websites kann nicht gespeichert werden, weil die Datei websites.txt "
        "nicht gelesen werden konnte. Ihre Änderungen an der Liste gehen beim Beenden "
        "verloren; die Datei bleibt, wie sie ist.");
    frame->m_textCtrlUrl->SetValue(DisplaySite("/a"));
    wxTEST_DIALOG(SendButtonClick(frame->m_buttonAdd),
                  ExpectMessageBox(wxID_OK, notice, wxOK | wxICON_WARNING));
    // Once is enough: the second addition goes through without a word.
    server.SetPage("/b", "<p>b</p>");
    frame->m_textCtrlUrl->SetValue(DisplaySite("/b"));
    SendButtonClick(frame->m_buttonAdd);
    EXPECT_EQ(frame->m_listBoxSites->GetCount(), 2u);
    frame.reset();
    EXPECT_TRUE(std::filesystem::is_symlink("websites.txt"));
}

TEST_F(MainFrameTest, StartRemovesTemporaryFilesThatKilledWritesLeft) {
    // Old or young: the program that starts has the folder to itself.
    WriteBytes(".varnwatch-Old123", "1half written\n");
    std::filesystem::last_write_time(
        ".varnwatch-Old123", std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    WriteBytes(".varnwatch-New123", "1being written\n");
    // The list kept in another folder through a link: its writes stage there.
    std::filesystem::create_directory("kept");
    WriteBytes("kept/websites.txt", "");
    std::filesystem::create_symlink("kept/websites.txt", "websites.txt");
    WriteBytes("kept/.varnwatch-Lnk123", "half\n");
    delete new FR;
    EXPECT_FALSE(std::filesystem::exists(".varnwatch-Old123"));
    EXPECT_FALSE(std::filesystem::exists(".varnwatch-New123"));
    EXPECT_FALSE(std::filesystem::exists("kept/.varnwatch-Lnk123"));
    EXPECT_TRUE(std::filesystem::is_symlink("websites.txt"));
}
