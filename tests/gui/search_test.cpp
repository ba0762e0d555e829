// The main window's search pass against a local server: what the user sees and hears,
// in which order, and what ends up in the item files.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/dialog_expectations.h"
#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/quiet_desktop.h"
#include "tests/support/recording_browser.h"
#include "tests/support/test_server.h"
#include "watch/item_file.h"

namespace {

// Records beep and browser calls in one log with the dialogs, keeping the real browser
// call so that the recording xdg-open sees the address as the desktop would get it.
class SearchTest : public GuiTest {
protected:
    SearchTest() {
        desktop.stubs.beep = [this] { events.push_back("beep"); };
        desktop.stubs.openBrowser = [this](const wxString& url) {
            events.push_back("browser " + url.utf8_string());
            return desktop.real.openBrowser(url);
        };
    }

    // A dialog answer that also logs what the dialog showed and whether the main
    // window was visible at that moment.
    wxExpectModal<CF> Answer(wxExpectModal<CF>::Answer answer, std::function<void(CF*)> more = {}) {
        return wxExpectModal<CF>(answer, [this, more](CF* dialog) {
            events.push_back("dialog " + ChangeDialogText(dialog).utf8_string());
            mainWindowShown = dialog->GetParent()->IsShown();
            if (more) more(dialog);
        });
    }

    TestServer server;
    RecordingBrowser browser;
    std::vector<std::string> events;
    QuietDesktop desktop;
    bool mainWindowShown = true;
};

std::string Umlaut(const char* utf8) { return utf8; }

}  // namespace

TEST_F(SearchTest, NewSiteIsStoredSilentlyAndCountdownStarts) {
    server.SetPage("/p", "<html><P>Preis 100 EURO</P><b>Fu&amp;szlig;ball</b></html>");
    WriteSiteList({server.Url("/p")});
    std::unique_ptr<FR> frame(new FR);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ReadBytes(ItemFileName(server.Url("/p"))), "1preis 100 euro\n1fussball\n");
    EXPECT_TRUE(frame->m_timer.IsRunning());
    EXPECT_EQ(frame->m_timer.GetInterval(), 1000);
    EXPECT_FALSE(frame->m_timer.IsOneShot());
    EXPECT_EQ(frame->Schedule().MinutesLeft(), 59);
    EXPECT_EQ(frame->Schedule().SecondsLeft(), 60);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "suche...");
}

TEST_F(SearchTest, ChangeBeepsOpensBrowserThenAsksOnceTheWindowShowsWithTheFileWritten) {
    const std::string site = server.Url("/p");
    server.SetPage("/p", "<p>Preis 10 &amp; 20 Euro</p><p>zwei</p>");
    WriteBytes(ItemFileName(site), "1preis 100 euro\n1zwei\n");
    WriteSiteList({site});
    std::string fileWhileAsked;
    wxTEST_DIALOG(StartAndClose(), Answer(wxExpectModal<CF>::stopWatching, [&](CF*) {
                      fileWhileAsked = ReadBytes(ItemFileName(site));
                  }));

    EXPECT_EQ(events,
              (std::vector<std::string>{"beep", "browser " + site,
                                        "dialog " + Umlaut("Änderungen gefunden bei:\n") + site +
                                            "\nBei Eintrag:\npreis 10 & 20 euro\nvorher:\npreis "
                                            "100 euro\n"}));
    EXPECT_TRUE(mainWindowShown);
    // The pass had stored the page before it asked, the position still watched.
    EXPECT_EQ(fileWhileAsked, "1preis 10 & 20 euro\n1zwei\n");
    EXPECT_EQ(browser.WaitForCalls(1), std::vector<std::string>{site});
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "0preis 10 & 20 euro\n1zwei\n");
}

TEST_F(SearchTest, TheDialogShowsBeforeAndNowReadablyForAWindows1252Page) {
    const std::string site = server.Url("/koeln");
    // A page in Windows-1252 with an entity outside those the comparison decodes.
    server.SetPage("/koeln", TestServer::Page{"<p>Wetter in K\xf6ln-S\xfc"
                                              "d: 4,60 &euro;</p>",
                                              200,
                                              {},
                                              "text/html; charset=windows-1252"});
    WriteBytes(ItemFileName(site),
               "1wetter in k\xf6ln-s\xfc"
               "d: 3,10 &euro;\n");
    WriteSiteList({site});
    wxTEST_DIALOG(StartAndClose(), Answer(wxExpectModal<CF>::keepWatching));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], "dialog " + Umlaut("Änderungen gefunden bei:\n") + site +
                             Umlaut("\nBei Eintrag:\nwetter in köln-süd: 4,60 €\n"
                                    "vorher:\nwetter in köln-süd: 3,10 €\n"));
    // What is stored and compared keeps the page's bytes.
    EXPECT_EQ(ReadBytes(ItemFileName(site)),
              "1wetter in k\xf6ln-s\xfc"
              "d: 4,60 &euro;\n");
}

TEST_F(SearchTest, TheDialogListsTheOtherChangedPositionsOfTheSite) {
    const std::string site = server.Url("/shop");
    server.SetPage("/shop",
                   "<h1>Laden</h1><p>Brot: 2,50 &#8364;</p><p>neu: K&auml;se</p><p>Milch</p>");
    WriteBytes(ItemFileName(site), "1laden\n1brot: 2,20 &#8364;\n1milch\n");
    WriteSiteList({site});
    wxTEST_DIALOG(StartAndClose(), Answer(wxExpectModal<CF>::keepWatching));
    ASSERT_EQ(events.size(), 3u);
    // The inserted item shifts "milch" to a position of its own.
    EXPECT_EQ(events[2], "dialog " + Umlaut("Änderungen gefunden bei:\n") + site +
                             Umlaut("\nBei Eintrag:\nbrot: 2,50 €\nvorher:\nbrot: 2,20 €\n\n"
                                    "Weitere geänderte Einträge dieser Seite (vorher → jetzt):\n"
                                    "milch → neu: kaese\n"
                                    "(kein Eintrag an dieser Stelle) → milch\n"));
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "1laden\n1brot: 2,50 &#8364;\n1neu: kaese\n1milch\n");
}

TEST_F(SearchTest, TwoSitesThatShareAnItemFileAreAskedInTurn) {
    // Both addresses lose their slashes to the same name: one item file for two sites.
    const std::string first = server.Url("/sh/a");
    const std::string second = server.Url("/sha");
    ASSERT_EQ(ItemFileName(first), ItemFileName(second));
    server.SetPage("/sh/a", "<p>eins</p>");
    server.SetPage("/sha", "<p>zwei</p>");
    WriteBytes(ItemFileName(first), "1alt\n");
    WriteSiteList({first, second});
    wxTEST_DIALOG(StartAndClose(), Answer(wxExpectModal<CF>::keepWatching),
                  Answer(wxExpectModal<CF>::keepWatching));
    EXPECT_EQ(events,
              (std::vector<std::string>{"beep", "browser " + first,
                                        "dialog " + Umlaut("Änderungen gefunden bei:\n") + first +
                                            "\nBei Eintrag:\neins\nvorher:\nalt\n",
                                        "beep", "browser " + second,
                                        "dialog " + Umlaut("Änderungen gefunden bei:\n") + second +
                                            "\nBei Eintrag:\nzwei\nvorher:\neins\n"}));
    EXPECT_EQ(ReadBytes(ItemFileName(first)), "1zwei\n");
}

TEST_F(SearchTest, DialogAnswersSetTheFlag) {
    const std::string site = server.Url("/p");
    WriteSiteList({site});
    struct Case {
        wxExpectModal<CF>::Answer answer;
        const char* file;
    };
    const Case cases[] = {{wxExpectModal<CF>::keepWatching, "1neu\n"},
                          {wxExpectModal<CF>::stopWatching, "0neu\n"},
                          {wxExpectModal<CF>::closeBox, "0neu\n"}};
    server.SetPage("/p", "<p>neu</p>");
    for (const Case& c : cases) {
        WriteBytes(ItemFileName(site), "1alt\n");
        wxTEST_DIALOG(StartAndClose(), Answer(c.answer));
        EXPECT_EQ(ReadBytes(ItemFileName(site)), c.file) << c.answer;
    }
}

TEST_F(SearchTest, FramesetPageIsReportedAtOnceAndNotStored) {
    const std::string site = server.Url("/frames");
    server.SetPage("/frames", "<HTML><FRAMESET><FRAME SRC=a></FRAMESET></HTML>");
    WriteBytes(ItemFileName(site), "1alt\n");
    WriteSiteList({site});
    const wxString text = wxString::FromUTF8(
        "\nFrames gefunden bei:\n" + site + "\nSie müssen die Url auf den korrekten Frame setzen.");
    wxTEST_DIALOG(StartAndClose(), ExpectMessageBox(wxID_OK, text, wxOK | wxICON_INFORMATION));
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "1alt\n");
    EXPECT_TRUE(events.empty());
}

TEST_F(SearchTest, FailedDownloadsAreListedInOneBoxInListOrderWithWhy) {
    // An address with a blank is never asked for; no request could hold it. One that
    // ends with a blank looks like the good one in the list: its reason says where the
    // blank is.
    const std::string blank = server.Url("/one two"), busy = server.Url("/busy"),
                      closed = "http://127.0.0.1:1/closed", trailing = server.Url("/good") + " ";
    server.SetPage("/good", "<p>gut</p>");
    server.SetPage("/busy", TestServer::Page{"<p>Wartung</p>", 503});
    WriteBytes(ItemFileName(busy), "0wartung\n1preis\n");
    WriteSiteList({blank, server.Url("/good"), trailing, busy, closed});
    const std::string line = "\nFehler! Besteht eine Internetverbindung?\n";
    const wxString text = wxString::FromUTF8(
        "4 Websites konnten nicht abgerufen werden:\n\n" + blank + line +
        "Grund: In der Adresse steht ein Leerzeichen; Adressen enthalten keine Leerzeichen (in "
        "einem Pfad wird es als %20 geschrieben).\n\n" +
        trailing + line +
        "Grund: Die Adresse endet mit einem Leerzeichen, das nicht zu ihr gehört. Löschen Sie "
        "den Eintrag und fügen Sie die Adresse neu hinzu.\n\n" +
        busy + line + "Grund: Fehler auf dem Server (HTTP-Status 503).\n\n" + closed + line +
        "Grund: Der Server hat die Verbindung abgelehnt oder ist nicht erreichbar.\n");
    wxTEST_DIALOG(StartAndClose(), ExpectFailureBox(text));
    EXPECT_EQ(server.HitCount("/good"), 1);
    // The listed line keeps its bytes: it is requested exactly as it stands, or not at
    // all.
    EXPECT_EQ(ReadBytes("websites.txt"), blank + "\n" + server.Url("/good") + "\n" + trailing +
                                             "\n" + busy + "\n" + closed + "\n");
    EXPECT_EQ(ReadBytes(ItemFileName(server.Url("/good"))), "1gut\n");
    EXPECT_EQ(ReadBytes(ItemFileName(busy)), "0wartung\n1preis\n");
    EXPECT_FALSE(std::filesystem::exists(ItemFileName(blank)));
}

TEST_F(SearchTest, CountdownRunningOutInsideADialogRunsThePassAndAsksAfterTheAnswer) {
    // Two changed sites. While the first one's dialog is open, the hour runs out: the
    // pass runs at once and finds the first site changed again.
    const std::string p = server.Url("/p"), q = server.Url("/q");
    server.SetPage("/p", "<p>neu</p>");
    server.SetPage("/q", "<p>anders</p>");
    WriteBytes(ItemFileName(p), "1alt\n");
    WriteBytes(ItemFileName(q), "1vorher\n");
    WriteSiteList({p, q});
    std::string pInDialog;
    auto expireCountdown = [&](CF* dialog) {
        FR& frame = *static_cast<FR*>(dialog->GetParent());
        server.SetPage("/p", "<p>neuer</p>");
        frame.Schedule().SetTimeLeft(0, 1);
        wxTimerEvent tick(frame.m_timer);
        frame.OnTimer(tick);
        WaitForPass(frame);
        pInDialog = ReadBytes(ItemFileName(p));
    };
    std::string pAfterFirstAnswer;
    auto notePFile = [&](CF*) { pAfterFirstAnswer = ReadBytes(ItemFileName(p)); };
    wxTEST_DIALOG(StartAndClose(), Answer(wxExpectModal<CF>::stopWatching, expireCountdown),
                  Answer(wxExpectModal<CF>::stopWatching, notePFile),
                  Answer(wxExpectModal<CF>::keepWatching));
    EXPECT_EQ(server.HitCount("/p"), 2);
    EXPECT_EQ(server.HitCount("/q"), 2);
    EXPECT_EQ(pInDialog, "1neuer\n");
    // The dialogs came one after the other: p, then q of the first pass, then p's new change.
    std::vector<std::string> asked;
    for (const std::string& event : events) {
        if (event.rfind("dialog", 0) == 0)
            asked.push_back(event.substr(event.find("Eintrag:\n") + 9));
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"neu\nvorher:\nalt\n", "anders\nvorher:\nvorher\n",
                                               "neuer\nvorher:\nneu\n"}));
    // The first answer about p came too late and was dropped; q's landed; p's new one too.
    EXPECT_EQ(pAfterFirstAnswer, "1neuer\n");
    EXPECT_EQ(ReadBytes(ItemFileName(q)), "0anders\n");
    EXPECT_EQ(ReadBytes(ItemFileName(p)), "1neuer\n");
}
