// The main window's commands, driven through its real controls.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>

#include <memory>

#include "tests/support/dialog_expectations.h"
#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/recording_browser.h"
#include "tests/support/test_server.h"
#include "tests/support/ui_input.h"
#include "tests/support/wait_until.h"
#include "watch/item_file.h"

namespace {

class CommandsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        server.SetPage("/a", "<p>A</p>");
        server.SetPage("/b", "<p>B</p>");
    }

    std::vector<std::string> Entries(FR& frame) {
        std::vector<std::string> entries;
        for (unsigned int i = 0; i < frame.m_listBoxSites->GetCount(); ++i) {
            entries.push_back(frame.m_listBoxSites->GetString(i).utf8_string());
        }
        return entries;
    }

    TestServer server;
    RecordingBrowser browser;
};

}  // namespace

TEST_F(CommandsTest, AddButtonAppendsSavesAndSearches) {
    FR* frame = OpenMainWindow({server.Url("/a")});
    frame->m_textCtrlUrl->SetValue(wxString::FromUTF8(server.Url("/b")));
    ClickOn(frame->m_buttonAdd);
    TellWaitingAlerts();  // the pass runs on its own thread
    EXPECT_EQ(Entries(*frame), (std::vector<std::string>{server.Url("/a"), server.Url("/b")}));
    EXPECT_EQ(frame->m_textCtrlUrl->GetValue(), "");
    EXPECT_EQ(ReadBytes("websites.txt"), server.Url("/a") + "\n" + server.Url("/b") + "\n");
    EXPECT_EQ(server.HitCount("/a"), 2);
    EXPECT_EQ(ReadBytes(ItemFileName(server.Url("/b"))), "1b\n");
}

TEST_F(CommandsTest, ReturnAddsWithOrWithoutModifiers) {
    FR* frame = OpenMainWindow({});
    frame->m_textCtrlUrl->SetValue(wxString::FromUTF8(server.Url("/a")));
    PressKeyIn(frame->m_textCtrlUrl, WXK_RETURN);
    frame->m_textCtrlUrl->SetValue(wxString::FromUTF8(server.Url("/b")));
    PressKeyIn(frame->m_textCtrlUrl, WXK_RETURN, wxMOD_CONTROL);
    TellWaitingAlerts();
    EXPECT_EQ(Entries(*frame), (std::vector<std::string>{server.Url("/a"), server.Url("/b")}));
    EXPECT_EQ(server.HitCount("/b"), 1);
}

TEST_F(CommandsTest, OtherKeysReachTheField) {
    FR* frame = OpenMainWindow({});
    PressKeyIn(frame->m_textCtrlUrl, 'x');
    EXPECT_EQ(frame->m_textCtrlUrl->GetValue(), "x");
    EXPECT_TRUE(Entries(*frame).empty());
}

TEST_F(CommandsTest, EmptyFieldAddsNothingAndStartsNoPass) {
    FR* frame = OpenMainWindow({server.Url("/a")});
    ClickOn(frame->m_buttonAdd);
    PressKeyIn(frame->m_textCtrlUrl, WXK_RETURN);
    EXPECT_EQ(Entries(*frame).size(), 1u);
    EXPECT_EQ(server.HitCount("/a"), 1);
}

TEST_F(CommandsTest, APastedAddressLosesTheBlanksAroundIt) {
    FR* frame = OpenMainWindow({server.Url("/a")});
    wxTextCtrl* field = frame->m_textCtrlUrl;
    // Pasted with Control+V into the field, as the field's tooltip says, blanks and all.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(
        new wxTextDataObject(wxString::FromUTF8(" \t" + server.Url("/b") + "\u00A0 ")));
    wxTheClipboard->Close();
    PressKeyIn(field, 'V', wxMOD_CONTROL);
    ASSERT_TRUE(WaitUntil([field] { return !field->GetValue().empty(); }));
    PressKeyIn(field, WXK_RETURN);
    TellWaitingAlerts();
    EXPECT_EQ(Entries(*frame), (std::vector<std::string>{server.Url("/a"), server.Url("/b")}));
    EXPECT_EQ(ReadBytes("websites.txt"), server.Url("/a") + "\n" + server.Url("/b") + "\n");
    // The pass that followed asked for the address and stored the page under its name.
    EXPECT_EQ(server.HitCount("/b"), 1);
    EXPECT_EQ(ReadBytes(ItemFileName(server.Url("/b"))), "1b\n");

    // Blanks alone are no address: nothing is added and no pass starts.
    field->SetValue(wxString::FromUTF8(" \t\u3000 "));
    SendButtonClick(frame->m_buttonAdd);
    EXPECT_EQ(Entries(*frame).size(), 2u);
    EXPECT_EQ(field->GetValue(), "");
    EXPECT_EQ(server.HitCount("/b"), 1);
}

// An address the list holds already, alone, with blanks around it, or among new ones
// in a pasted list, twice in one paste: it is selected and said so, never listed twice.
TEST_F(CommandsTest, AnAddressAlreadyListedIsSelectedAndToldNotListedAgain) {
    server.SetPage("/c", "<p>C</p>");
    FR* frame = OpenMainWindow({server.Url("/a"), server.Url("/b")});
    const std::string listed = server.Url("/a") + "\n" + server.Url("/b") + "\n";
    const std::string told = "Diese Url steht schon in der Liste; sie ist ausgewählt.";
    frame->m_listBoxSites->SetSelection(0);

    frame->m_textCtrlUrl->SetValue(wxString::FromUTF8("  " + server.Url("/b") + " "));
    ClickOn(frame->m_buttonAdd);
    EXPECT_EQ(Entries(*frame), (std::vector<std::string>{server.Url("/a"), server.Url("/b")}));
    EXPECT_EQ(frame->m_listBoxSites->GetSelection(), 1);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1).utf8_string(), told);
    EXPECT_EQ(frame->m_textCtrlUrl->GetValue().utf8_string(), server.Url("/b"));
    // No pass: nothing was added.
    EXPECT_EQ(server.HitCount("/a"), 1);
    EXPECT_EQ(ReadBytes("websites.txt"), listed);

    // The new one of a pasted list is added once, with one pass; the listed one selected.
    frame->m_textCtrlUrl->SetValue(wxString::FromUTF8(server.Url("/c") + "\n" + server.Url("/a") +
                                                      "\n" + server.Url("/c") + "\n"));
    ClickOn(frame->m_buttonAdd);
    EXPECT_EQ(Entries(*frame),
              (std::vector<std::string>{server.Url("/a"), server.Url("/b"), server.Url("/c")}));
    EXPECT_EQ(frame->m_listBoxSites->GetSelection(), 0);
    EXPECT_EQ(ReadBytes("websites.txt"), listed + server.Url("/c") + "\n");
    EXPECT_EQ(server.HitCount("/a"), 2);
    EXPECT_EQ(server.HitCount("/c"), 1);
}

TEST_F(CommandsTest, PastedListAddsEachLineWithOneSaveAndOnePass) {
    server.SetPage("/c", "<p>C</p>");
    FR* frame = OpenMainWindow({server.Url("/a")});
    // As pasted from a text file: every kind of line end, blank lines between.
    frame->m_textCtrlUrl->SetValue(
        wxString::FromUTF8(server.Url("/b") + "\r\n\n" + server.Url("/c") + "\r\n"));
    ClickOn(frame->m_buttonAdd);
    TellWaitingAlerts();
    EXPECT_EQ(Entries(*frame),
              (std::vector<std::string>{server.Url("/a"), server.Url("/b"), server.Url("/c")}));
    EXPECT_EQ(frame->m_textCtrlUrl->GetValue(), "");
    EXPECT_EQ(ReadBytes("websites.txt"),
              server.Url("/a") + "\n" + server.Url("/b") + "\n" + server.Url("/c") + "\n");
    // One pass for all of them: the first site was fetched at start and once more.
    EXPECT_EQ(server.HitCount("/a"), 2);
    EXPECT_EQ(server.HitCount("/b"), 1);
    EXPECT_EQ(ReadBytes(ItemFileName(server.Url("/c"))), "1c\n");

    // Line ends alone add nothing and start no pass.
    frame->m_textCtrlUrl->SetValue("\n\r\n");
    SendButtonClick(frame->m_buttonAdd);
    EXPECT_EQ(Entries(*frame).size(), 3u);
    EXPECT_EQ(server.HitCount("/a"), 2);
}

// The delete question, answered with `answer` after its texts are checked: the address
// it is about on a line of its own, and "Nein" the default.
class ExpectDeleteQuestion : public wxExpectModalBase<wxMessageDialog, ExpectDeleteQuestion> {
public:
    ExpectDeleteQuestion(int answer, const std::string& address)
        : m_answer(answer), m_address(address) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage(), wxString::FromUTF8("Wollen Sie diese Url löschen?"));
        EXPECT_EQ(dialog->GetExtendedMessage().utf8_string(), m_address);
        EXPECT_EQ(dialog->GetCaption(), "Varnwatch");
        EXPECT_EQ(dialog->GetMessageDialogStyle() & (wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION),
                  wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        EXPECT_EQ(dialog->GetYesLabel(), "_Ja");  // GTK's mark of the Alt letter
        EXPECT_EQ(dialog->GetNoLabel(), "_Nein");
        return m_answer;
    }

private:
    int m_answer;
    std::string m_address;
};

TEST_F(CommandsTest, DeleteAsksFirstAndRemovesTheSelectedEntryOnYes) {
    server.SetPage("/c", "<p>C</p>");
    FR* frame = OpenMainWindow({server.Url("/a"), server.Url("/b"), server.Url("/c")});
    wxListBox* list = frame->m_listBoxSites;
    list->SetSelection(1);
    wxTEST_DIALOG(ClickOn(frame->m_buttonDelete), ExpectDeleteQuestion(wxID_NO, server.Url("/b")));
    EXPECT_EQ(Entries(*frame).size(), 3u);
    EXPECT_EQ(list->GetSelection(), 1);

    wxTEST_DIALOG(ClickOn(frame->m_buttonDelete), ExpectDeleteQuestion(wxID_YES, server.Url("/b")));
    EXPECT_EQ(Entries(*frame), (std::vector<std::string>{server.Url("/a"), server.Url("/c")}));
    EXPECT_EQ(ReadBytes("websites.txt"), server.Url("/a") + "\n" + server.Url("/c") + "\n");
    // The site's item file stays.
    EXPECT_TRUE(std::filesystem::exists(ItemFileName(server.Url("/b"))));
    // The entry that moved up into its place is selected, and asked about next.
    EXPECT_EQ(list->GetSelection(), 1);
    wxTEST_DIALOG(SendButtonClick(frame->m_buttonDelete),
                  ExpectDeleteQuestion(wxID_YES, server.Url("/c")));
    // Deleting the last entry selects the one above it.
    EXPECT_EQ(Entries(*frame), std::vector<std::string>{server.Url("/a")});
    EXPECT_EQ(list->GetSelection(), 0);

    // Without a selection the question names no address, and Yes changes nothing.
    list->SetSelection(wxNOT_FOUND);
    wxTEST_DIALOG(SendButtonClick(frame->m_buttonDelete), ExpectDeleteQuestion(wxID_YES, ""));
    EXPECT_EQ(Entries(*frame), std::vector<std::string>{server.Url("/a")});
}

TEST_F(CommandsTest, TheDeleteQuestionHidesThePasswordAndTheListKeepsItsBytes) {
    const std::string site = "http://anna:geheim@" + server.Url("/a").substr(7);
    FR* frame = OpenMainWindow({site, server.Url("/b")});
    frame->m_listBoxSites->SetSelection(0);
    wxTEST_DIALOG(
        SendButtonClick(frame->m_buttonDelete),
        ExpectDeleteQuestion(wxID_NO, "http://anna:\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2@" +
                                          server.Url("/a").substr(7)));
    // The list shows the address as written; deleting the other writes it back so.
    EXPECT_EQ(Entries(*frame), (std::vector<std::string>{site, server.Url("/b")}));
    frame->m_listBoxSites->SetSelection(1);
    wxTEST_DIALOG(SendButtonClick(frame->m_buttonDelete),
                  ExpectDeleteQuestion(wxID_YES, server.Url("/b")));
    EXPECT_EQ(ReadBytes("websites.txt"), site + "\n");
}

TEST_F(CommandsTest, SelectingCopiesIntoFieldAndDoubleClickOpensBrowser) {
    const std::string second = server.Url("/b?x=1&y=%20");
    FR* frame = OpenMainWindow({server.Url("/a"), second});
    wxListBox* list = frame->m_listBoxSites;
    const int rowHeight = list->GetClientSize().y > 0 ? list->GetCharHeight() + 8 : 20;
    ClickOn(list, wxPoint(10, rowHeight + rowHeight / 2));
    ASSERT_EQ(list->GetSelection(), 1);
    EXPECT_EQ(frame->m_textCtrlUrl->GetValue().utf8_string(), second);

    DoubleClickOn(list, wxPoint(10, rowHeight + rowHeight / 2));
    EXPECT_EQ(browser.WaitForCalls(1), std::vector<std::string>{second});
}

TEST_F(CommandsTest, SearchButtonRunsAPass) {
    FR* frame = OpenMainWindow({server.Url("/a")});
    ClickOn(frame->m_buttonSearch);
    EXPECT_TRUE(WaitForPass(*frame));
    EXPECT_EQ(server.HitCount("/a"), 2);
}

TEST_F(CommandsTest, ItemsButtonWithoutSelectionDoesNothing) {
    FR* frame = OpenMainWindow({server.Url("/a")});
    frame->m_listBoxSites->SetSelection(wxNOT_FOUND);
    SendButtonClick(frame->m_buttonItems);
    EXPECT_EQ(wxTopLevelWindows.size(), 1u);
    EXPECT_TRUE(frame->IsEnabled());
}
