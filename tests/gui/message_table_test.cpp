// The message table: texts by language and the order in which placeholders are filled.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/fr_access.h"
#include "tests/support/gui_test.h"

class MessageTableTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame.reset(new FR);
    }
    void TearDown() override {
        frame.reset();
        GuiTest::TearDown();
    }
    wxString Message(int index, const wxString& a1 = "", const wxString& a2 = "") {
        return frame->Message(index, a1, a2, "", "");
    }
    std::unique_ptr<FR> frame;
};

TEST_F(MessageTableTest, GermanTextsWithPlaceholdersFilled) {
    struct Case {
        int index;
        wxString a1, a2;
        const char* expected;  // UTF-8
    };
    const Case cases[] = {
        {13, "", "", "jetzt suchen"},
        {15, "", "", "Info"},
        {0, "", "", "Varnwatch"},
        {6, "09", "05", "nächste Suche in 09:05 Minuten"},
        {1, "ignored", "", "Wollen Sie diese Url löschen?"},
        {4, "http://a/", "preis", "Änderungen gefunden bei:\nhttp://a/\nBei Eintrag:\npreis\n"},
        {5, "http://a/", "", "http://a/\nFehler! Besteht eine Internetverbindung?\n"},
        {3, "x", "",
         "\nFrames gefunden bei:\nx\nSie müssen die Url auf den korrekten Frame setzen."},
        {7, "", "", "Diesen Eintrag weiterhin beobachten. (Im Zweifelsfall nicht ändern.)"},
        {8, "", "",
         "Die gesetzten Einträge werden beobachtet. Sie brauchen im Normalfall nichts ändern."},
        {12, "", "", "zu beobachtende Einträge"},
        {14, "", "", "Hilfe"},
        {41, "", "", "Ja"},
        {42, "", "", "Nein"},
        {67, "", "", "Ansicht"},
        {68, "", "", "Verlauf"},
        {69, "", "", "Zeit"},
        {70, "", "", "Website"},
        {71, "", "", "vorher"},
        {72, "", "", "jetzt"},
        {73, "", "", "geprüft"},
        {74, "", "", "Ergebnis"},
        {75, "", "", "unverändert"},
        {76, "3", "", "geänderte Einträge: 3"},
        {77, "12", "", "neu, gespeicherte Einträge: 12"},
        {78, "", "", "Download fehlgeschlagen."},
        {79, "why", "",
         "Der Verlauf kann nicht in die Datei history.txt geschrieben werden:\nwhy\nDie Suche "
         "läuft weiter. Diese Meldung erscheint nur einmal."},
        {20, "a", "b", ""},
        {98, "a", "b", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Message(c.index, c.a1, c.a2), wxString::FromUTF8(c.expected)) << c.index;
    }
}

TEST_F(MessageTableTest, LaterPlaceholdersAreFilledInsideEarlierArguments) {
    // "%2%" inside the address is filled by the item; "%1%" inside either argument stays.
    EXPECT_EQ(Message(4, "http://a/?q=%2%", "neu"),
              wxString::FromUTF8("Änderungen gefunden bei:\nhttp://a/?q=neu\nBei Eintrag:\nneu\n"));
    EXPECT_EQ(Message(4, "a%1%", "b%1%"),
              wxString::FromUTF8("Änderungen gefunden bei:\na%1%\nBei Eintrag:\nb%1%\n"));
    EXPECT_EQ(frame->Message(6, "%3%", "%4%", "x", "y"),
              wxString::FromUTF8("nächste Suche in x:y Minuten"));
}

TEST_F(MessageTableTest, EveryOccurrenceOfAPlaceholderIsFilled) {
    FRAccess::Messages(*frame)[30] = "%1%-%1%-%2%%2%";
    EXPECT_EQ(Message(30, "a", "b"), "a-a-bb");
    EXPECT_EQ(Message(30, "", ""), "--");
}

TEST_F(MessageTableTest, EnglishTexts) {
    FRAccess::Language(*frame) = 1;
    frame->SetLanguageTexts();
    EXPECT_EQ(Message(2), "searching...");
    EXPECT_EQ(Message(0), "Varnwatch");
    EXPECT_EQ(Message(3, "u"), "\nFrames found at:\nu\nYou must set the Url to the korrekt Frame.");
    EXPECT_EQ(Message(5, "u"), "u\nError! Is there a Internetconnection?\n");
    EXPECT_EQ(Message(6, "59", "59"), "next Search in 59:59 Minutes");
    EXPECT_EQ(Message(9), "add URLs with Strg-v");
    EXPECT_EQ(Message(1), "Do you want delete this Url?");
    EXPECT_EQ(Message(41), "Yes");
    EXPECT_EQ(Message(42), "No");
    EXPECT_EQ(Message(67), "View");
    EXPECT_EQ(Message(68), "History");
    EXPECT_EQ(Message(73), "checked");
    EXPECT_EQ(Message(76, "3"), "changed items: 3");
    EXPECT_EQ(Message(77, "12"), "new, items stored: 12");
    EXPECT_EQ(Message(78), "Download failed.");
    EXPECT_EQ(Message(79, "why"),
              "The history cannot be written to the file history.txt:\nwhy\nSearching goes on. "
              "This message is shown only once.");
}

TEST_F(MessageTableTest, UnknownLanguageFillsOnlyNameAndInfo) {
    auto& messages = FRAccess::Messages(*frame);
    for (wxString& text : messages) text.clear();
    FRAccess::Language(*frame) = 7;
    frame->SetLanguageTexts();
    EXPECT_EQ(messages[0], "Varnwatch");
    EXPECT_EQ(messages[15], "Info");
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(messages[i], "") << i;
}
