// The message table as the user meets it: every message in German and in English, the
// placeholders filled in number order, and the windows showing the table's texts.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dataview.h>
#include <wx/stattext.h>

#include <memory>
#include <set>
#include <vector>

#include "app/main_frame.h"
#include "tests/support/gui_test.h"
#include "ui/change_dialog.h"
#include "ui/history_window.h"
#include "ui/items_window.h"
#include "ui/message_table.h"
#include "ui/texts.h"

namespace {

// Returns a fresh table filled for one language number; every test here passes 0 for the German
// table and 1 for the English one.
MessageTable TableIn(int language) {
    MessageTable table;
    FillMessageTable(table, language);
    return table;
}

// Which of "%1%" to "%4%" a text holds.
std::set<int> Placeholders(const wxString& text) {
    std::set<int> found;
    // Only "%1%" to "%4%" are looked for, so "a %2% b" gives {2} and a higher number is not
    // counted.
    for (int n = 1; n <= 4; ++n) {
        if (text.Contains(wxString::Format("%%%d%%", n))) found.insert(n);
    }
    return found;
}

// "Ã" and "â" begin the umlauts and the arrow when their UTF-8 bytes are read one by one.
bool LooksGarbled(const wxString& text) {
    // Any text holding either character counts as garbled, wherever it stands.
    return text.find(wxUniChar(0xC3)) != wxString::npos ||
           text.find(wxUniChar(0xE2)) != wxString::npos;
}

std::vector<wxString> ColumnTitles(wxDataViewCtrl* list) {
    std::vector<wxString> titles;
    // Titles come back in column order, so the comparisons also check the order of the columns.
    for (unsigned i = 0; i < list->GetColumnCount(); ++i) {
        titles.push_back(list->GetColumn(i)->GetTitle());
    }
    return titles;
}

std::vector<wxString> StaticTexts(wxWindow* window) {
    std::vector<wxString> labels;
    // Depth first: a child's own label comes before the labels found inside it, and children
    // follow the window's child order.
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child)) labels.push_back(text->GetLabel());
        for (const wxString& label : StaticTexts(child)) labels.push_back(label);
    }
    return labels;
}

}  // namespace

TEST(MessageTableTest, EveryMessageHasAGermanAndAnEnglishTextWithTheSamePlaceholders) {
    const MessageTable german = TableIn(0);
    const MessageTable english = TableIn(1);
    // Both tables are indexed alike, so the English table must be at least as long as the German
    // one.
    for (size_t i = 0; i < german.size(); ++i) {
        // An unused slot has to stay empty in both languages, and a used one filled in both.
        EXPECT_EQ(german[i].empty(), english[i].empty()) << "message " << i;
        // A translation without a placeholder would leave out the address or figure.
        EXPECT_EQ(Placeholders(german[i]), Placeholders(english[i])) << "message " << i;
        EXPECT_FALSE(LooksGarbled(german[i])) << "message " << i;
        EXPECT_FALSE(LooksGarbled(english[i])) << "message " << i;
    }
    // The windows' sixteen first texts, then the program's own from 40 on.
    for (size_t i = 0; i <= Index(Msg::infoItem); ++i) EXPECT_FALSE(german[i].empty()) << i;
    // Between infoItem and listUnsaved, both ends excluded, every slot must be empty.
    for (size_t i = Index(Msg::infoItem) + 1; i < Index(Msg::listUnsaved); ++i) {
        EXPECT_TRUE(german[i].empty()) << i;
    }
}

TEST(MessageTableTest, GermanAndEnglishDifferSaveForNamesAndSigns) {
    const MessageTable german = TableIn(0);
    const MessageTable english = TableIn(1);
    // Only these five messages may read the same in both languages; every other filled message
    // must differ.
    const std::set<size_t> alike = {Index(Msg::programName), Index(Msg::infoItem),
                                    Index(Msg::arrow), Index(Msg::siteColumn),
                                    Index(Msg::positionColumn)};
    for (size_t i = 0; i < german.size(); ++i) {
        // Empty slots are skipped, since both languages leave the same ones empty.
        if (german[i].empty()) continue;
        if (alike.count(i) != 0) {
            EXPECT_EQ(german[i], english[i]) << "message " << i;
        } else {
            EXPECT_NE(german[i], english[i]) << "message " << i;
        }
    }
}

TEST(MessageTableTest, PlaceholdersWithoutAnArgumentVanish) {
    const Texts texts(0);
    EXPECT_EQ(texts.Message(Msg::countdown, "09", "05"),
              wxString::FromUTF8("nächste Suche in 09:05 Minuten"));
    // With only "09" given, "%2%" is removed rather than left, so the text ends up as "09:
    // Minuten".
    EXPECT_EQ(texts.Message(Msg::countdown, "09"),
              wxString::FromUTF8("nächste Suche in 09: Minuten"));
    // The question has no placeholder, so the extra argument changes nothing.
    EXPECT_EQ(texts.Message(Msg::deleteQuestion, "ignored"),
              wxString::FromUTF8("Wollen Sie diese Url löschen?"));
}

TEST(MessageTableTest, LaterPlaceholdersAreFilledInsideEarlierArguments) {
    const Texts texts(0);
    // "%2%" inside the address is filled by the item; "%1%" inside either argument stays.
    EXPECT_EQ(texts.Message(Msg::changeFound, "http://a/?q=%2%", "neu"),
              wxString::FromUTF8("Änderungen gefunden bei:\nhttp://a/?q=neu\nBei Eintrag:\nneu\n"));
    // "%1%" brought in by either argument appears only after its own step has run, so it stays as
    // typed.
    EXPECT_EQ(texts.Message(Msg::changeFound, "a%1%", "b%1%"),
              wxString::FromUTF8("Änderungen gefunden bei:\na%1%\nBei Eintrag:\nb%1%\n"));
    // Traced: "%1%" becomes "%3%", "%2%" becomes "%4%", then "%3%" becomes "x" and "%4%" becomes
    // "y", giving "x:y".
    EXPECT_EQ(texts.Message(Msg::countdown, "%3%", "%4%", "x", "y"),
              wxString::FromUTF8("nächste Suche in x:y Minuten"));
}

TEST(MessageTableTest, EveryOccurrenceOfAPlaceholderIsFilled) {
    EXPECT_EQ(FillPlaceholders("%1%-%1%-%2%%2%", "a", "b", "", ""), "a-a-bb");
    // With empty arguments each of the four placeholders disappears and only the two dashes stay.
    EXPECT_EQ(FillPlaceholders("%1%-%1%-%2%%2%", "", "", "", ""), "--");
}

class WindowTextsTest : public GuiTest {};

// No text the layouts put in for the time being is left on screen.
TEST_F(WindowTextsTest, TheWindowsShowTheTablesTexts) {
    FR* frame = new FR;
    // Expected texts come from the frame's own table, so the checks hold for whichever language
    // the frame has loaded.
    const auto text = [frame](Msg name) { return frame->Message(name); };
    EXPECT_EQ(frame->GetTitle(), text(Msg::programName) + " - 1.0.0");
    EXPECT_EQ(frame->m_menubar->GetMenuLabelText(0), text(Msg::viewMenu));
    EXPECT_EQ(frame->m_menuItemHistory->GetItemLabelText(), text(Msg::historyItem));
    EXPECT_EQ(frame->m_menubar->GetMenuLabelText(1), text(Msg::helpMenu));
    EXPECT_EQ(frame->m_menuItemInfo->GetItemLabelText(), text(Msg::infoItem));
    EXPECT_EQ(frame->m_textCtrlUrl->GetToolTipText(), text(Msg::urlTip));
    EXPECT_EQ(frame->m_buttonAdd->GetLabelText(), text(Msg::addButton));
    EXPECT_EQ(frame->m_buttonDelete->GetLabelText(), text(Msg::deleteButton));
    EXPECT_EQ(frame->m_buttonItems->GetLabelText(), text(Msg::itemsButton));
    EXPECT_EQ(frame->m_buttonSearch->GetLabelText(), text(Msg::searchButton));

    frame->History().ShowWindow();
    HistoryWindow* history = nullptr;
    // The history window is looked up among the top-level windows after it is shown; if several
    // match, the last one wins.
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* found = dynamic_cast<HistoryWindow*>(window)) history = found;
    }
    ASSERT_NE(history, nullptr);
    // "Websites" is a fixed label, not a table text, and it must come before the history item's
    // text.
    EXPECT_EQ(StaticTexts(history), (std::vector<wxString>{"Websites", text(Msg::historyItem)}));
    EXPECT_EQ(ColumnTitles(wxDynamicCast(history->FindWindowByName("sites"), wxDataViewCtrl)),
              (std::vector<wxString>{text(Msg::siteColumn), text(Msg::checked),
                                     text(Msg::outcomeColumn)}));
    EXPECT_EQ(ColumnTitles(wxDynamicCast(history->FindWindowByName("history"), wxDataViewCtrl)),
              (std::vector<wxString>{text(Msg::timeColumn), text(Msg::siteColumn),
                                     text(Msg::positionColumn), text(Msg::beforeColumn),
                                     text(Msg::nowColumn)}));

    // The checkbox is found by the name "check" and must carry the table's keepWatching text.
    CF dialog(frame, frame->m_messages, wxString("Changes"));
    auto* watch = wxDynamicCast(dialog.FindWindowByName("check"), wxCheckBox);
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->GetLabel(), text(Msg::keepWatching));

    SS* items = new SS(frame, frame->m_messages, "http://a/", frame->Passes());
    // The items window's first static text is the address after a newline, then the hint from the
    // table.
    EXPECT_EQ(StaticTexts(items), (std::vector<wxString>{"\nhttp://a/", text(Msg::itemsHint)}));
}
