// The history window and the state of each site: what a pass records reaches history.txt,
// the window and the status bar; the window's keys and clicks.
#include <gtest/gtest.h>
#include <pango/pango.h>
#include <wx/dataview.h>
#include <wx/display.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <filesystem>

#include "tests/support/dialog_expectations.h"
#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/quiet_desktop.h"
#include "tests/support/test_server.h"
#include "tests/support/ui_input.h"
#include "tests/support/wait_until.h"
#include "tests/support/window_geometry.h"
#include "ui/history_window.h"
#include "ui/shown_time.h"
#include "watch/data_files.h"
#include "watch/history_log.h"
#include "watch/item_file.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;  // UTF-8, for readable failures

// The history's columns of what a position held before and holds now.
constexpr unsigned kBefore = 3, kNow = 4;

std::string ValueAt(wxDataViewCtrl* list, unsigned row, unsigned column) {
    auto* model = static_cast<wxDataViewVirtualListModel*>(list->GetModel());
    wxVariant value;
    model->GetValue(value, model->GetItem(row), column);
    return value.GetString().utf8_string();
}

// What a markup text shows; a markup that does not parse shows nothing.
std::string ShownTextOfMarkup(const std::string& markup) {
    char* text = nullptr;
    if (!pango_parse_markup(markup.c_str(), -1, 0, nullptr, &text, nullptr, nullptr)) return "";
    std::string shown = text;
    g_free(text);
    return shown;
}

const auto kChecked = std::chrono::system_clock::from_time_t(1714550400);  // 2024-05-01

SiteState State(SiteOutcome outcome, size_t count = 0, long status = 0) {
    SiteState state;
    state.checked = kChecked;
    state.outcome = outcome;
    state.count = count;
    if (outcome == SiteOutcome::failed) {
        state.failure.reason = DownloadFailure::Reason::serverError;
        state.failure.status = status;
    }
    return state;
}

// What the main window does with a pass: its thread appends the changes to history.txt,
// and the window records them with the sites' states.
void RecordPass(FR& frame, const std::vector<HistoryEntry>& changes,
                const std::vector<std::pair<std::string, SiteState>>& states) {
    std::string error;
    AppendHistory(kHistoryFile, changes, error);
    frame.History().RecordPass(changes, states, error);
}

class HistoryWindowTest : public GuiTest {
protected:
    // The main window with `sites` listed, without a pass over them.
    static FR* MainWindowListing(const std::vector<std::string>& sites) {
        FR* frame = OpenMainWindow({});
        frame->Sites().Add(sites);
        return frame;
    }

    static std::vector<HistoryWindow*> HistoryWindows() {
        std::vector<HistoryWindow*> windows;
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* history = dynamic_cast<HistoryWindow*>(window)) {
                if (history->IsShown()) windows.push_back(history);
            }
        }
        return windows;
    }

    static HistoryWindow* PressCtrlH(FR& frame) {
        PressKeyIn(frame.m_textCtrlUrl, 'H', wxMOD_CONTROL);
        WaitUntil([] { return !HistoryWindows().empty(); });
        const std::vector<HistoryWindow*> windows = HistoryWindows();
        return windows.size() == 1 ? windows.front() : nullptr;
    }

    static wxDataViewCtrl* List(wxWindow* window, const char* name) {
        return wxDynamicCast(wxWindow::FindWindowByName(name, window), wxDataViewCtrl);
    }

    // The texts as the rows show them; before and now are markup there.
    static Rows RowsOf(wxDataViewCtrl* list) {
        auto* model = static_cast<wxDataViewVirtualListModel*>(list->GetModel());
        Rows rows;
        for (unsigned row = 0; row < model->GetCount(); ++row) {
            std::vector<std::string> texts;
            for (unsigned column = 0; column < list->GetColumnCount(); ++column) {
                const std::string value = ValueAt(list, row, column);
                texts.push_back(list->GetName() == "history" && column >= kBefore
                                    ? ShownTextOfMarkup(value)
                                    : value);
            }
            rows.push_back(texts);
        }
        return rows;
    }

    static std::vector<std::string> Titles(wxDataViewCtrl* list) {
        std::vector<std::string> titles;
        for (unsigned column = 0; column < list->GetColumnCount(); ++column) {
            titles.push_back(list->GetColumn(column)->GetTitle().utf8_string());
        }
        return titles;
    }

    // Clicks into a row of the list, which selects it and gives the list the keyboard.
    static void ClickRow(wxDataViewCtrl* list, unsigned row, bool twice = false) {
        auto* model = static_cast<wxDataViewVirtualListModel*>(list->GetModel());
        const wxRect cell = list->GetItemRect(model->GetItem(row), list->GetColumn(0));
        const wxPoint offset = cell.GetPosition() + wxPoint(5, cell.GetHeight() / 2);
        if (twice) {
            DoubleClickOn(list, offset);
        } else {
            ClickOn(list, offset);
        }
    }

    QuietDesktop desktop;
};

}  // namespace

TEST_F(HistoryWindowTest, CtrlHOpensTheRecordedChangesNewestFirstBesideTheSitesStates) {
    WriteBytes(kHistoryFile, "2024-04-30 08:00:00\thttp://old.example/\t4\talt\tneu\n");
    FR* frame = MainWindowListing({"http://ok.example/", "http://bad.example/"});
    // A Windows-1252 page, and a position that held nothing before.
    RecordPass(*frame, {{"2024-05-01 09:15:00", "http://ok.example/", 7, "", "preis f\xfcr 10"}},
               {{"http://ok.example/", State(SiteOutcome::changed, 1)},
                {"http://bad.example/", State(SiteOutcome::failed, 0, 503)}});
    EXPECT_EQ(ReadBytes(kHistoryFile),
              "2024-04-30 08:00:00\thttp://old.example/\t4\talt\tneu\n"
              "2024-05-01 09:15:00\thttp://ok.example/\t7\t\tpreis f\xfcr 10\n");

    HistoryWindow* window = PressCtrlH(*frame);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), "Varnwatch - Verlauf");
    wxDataViewCtrl* history = List(window, "history");
    EXPECT_EQ(Titles(history),
              (std::vector<std::string>{"Zeit", "Website", "Position", "vorher", "jetzt"}));
    EXPECT_EQ(RowsOf(history),
              (Rows{{"01.05.2024, 09:15", "http://ok.example/", "7",
                     "(kein Eintrag an dieser Stelle)", "preis für 10"},
                    {"30.04.2024, 08:00", "http://old.example/", "4", "alt", "neu"}}));
    wxDataViewCtrl* sites = List(window, "sites");
    EXPECT_EQ(Titles(sites), (std::vector<std::string>{"Website", "geprüft", "Ergebnis"}));
    const std::string checked = ShownTime(kChecked).utf8_string();
    EXPECT_EQ(RowsOf(sites),
              (Rows{{"http://bad.example/", checked,
                     "Download fehlgeschlagen. Grund: Fehler auf dem Server (HTTP-Status 503)."},
                    {"http://ok.example/", checked, "geänderte Einträge: 1"}}));

    // Not modal: the main window stays usable, and Ctrl+H there raises the same window.
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_EQ(PressCtrlH(*frame), window);
}

TEST_F(HistoryWindowTest, WhatAPassRecordsWhileTheWindowIsOpenAppearsInIt) {
    FR* frame = MainWindowListing({"a", "b"});
    wxCommandEvent menu(wxEVT_MENU, frame->m_menuItemHistory->GetId());
    frame->GetEventHandler()->ProcessEvent(menu);
    ASSERT_EQ(HistoryWindows().size(), 1u);
    HistoryWindow* window = HistoryWindows().front();
    EXPECT_TRUE(RowsOf(List(window, "history")).empty());
    EXPECT_TRUE(RowsOf(List(window, "sites")).empty());

    RecordPass(*frame, {{"2024-05-01 10:00:00", "a", 1, "x", "y"}},
               {{"a", State(SiteOutcome::changed, 1)}, {"b", State(SiteOutcome::unchanged)}});
    RecordPass(
        *frame,
        {{"2024-05-01 11:00:00", "b", 2, "p", "q"}, {"2024-05-01 11:00:00", "b", 5, "r", "s\\t"}},
        {{"a", State(SiteOutcome::failed, 0, 502)}, {"b", State(SiteOutcome::changed, 2)}});
    WaitUntil([&] { return RowsOf(List(window, "history")).size() == 3u; });
    const Rows history = RowsOf(List(window, "history"));
    ASSERT_EQ(history.size(), 3u);
    // The newest pass on top, its changes in the order it found them.
    EXPECT_EQ(history[0][kNow], "q");
    EXPECT_EQ(history[1][kNow], "s\\t");  // the texts as the item holds them
    EXPECT_EQ(history[2][kNow], "y");
    const Rows sites = RowsOf(List(window, "sites"));
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0][0], "a");
    EXPECT_EQ(sites[0][2],
              "Download fehlgeschlagen. Grund: Fehler auf dem Server (HTTP-Status 502).");
    EXPECT_EQ(sites[1][2], "geänderte Einträge: 2");

    // A site deleted from the list leaves the window's sites.
    frame->m_listBoxSites->SetSelection(0);
    wxTEST_DIALOG(SendButtonClick(frame->m_buttonDelete), wxExpectModal<wxMessageDialog>(wxID_YES));
    EXPECT_EQ(RowsOf(List(window, "sites")),
              (Rows{{"b", ShownTime(kChecked).utf8_string(), "geänderte Einträge: 2"}}));
}

TEST_F(HistoryWindowTest, ReturnOrADoubleClickOpensTheRowsSiteAndEscapeOrCtrlWCloses) {
    FR* frame = MainWindowListing({});
    RecordPass(*frame,
               {{"2024-05-01 10:00:00", "http://first.example/", 1, "x", "y"},
                {"2024-05-01 10:00:00", "http://second.example/a&b", 3, "x", "y"}},
               {});
    HistoryWindow* window = PressCtrlH(*frame);
    ASSERT_NE(window, nullptr);
    wxDataViewCtrl* history = List(window, "history");

    ClickRow(history, 0);  // the pass's first change
    wxUIActionSimulator().Char(WXK_RETURN);
    WaitUntil([&] { return !desktop.browsed.empty(); });
    EXPECT_EQ(desktop.browsed, (std::vector<std::string>{"http://first.example/"}));
    // Long enough after the click above that the toolkit does not take it as the
    // double click's first half: a fixed time, since it is there for something not to
    // happen.
    LetEventsRun(500);
    ClickRow(history, 1, true);
    EXPECT_EQ(desktop.browsed,
              (std::vector<std::string>{"http://first.example/", "http://second.example/a&b"}));

    wxUIActionSimulator().Char(WXK_ESCAPE);
    WaitUntil([] { return HistoryWindows().empty(); });
    EXPECT_TRUE(HistoryWindows().empty());
    // Closed, it opens anew; Ctrl+W closes it too.
    window = PressCtrlH(*frame);
    ASSERT_NE(window, nullptr);
    PressKeyIn(List(window, "history"), 'W', wxMOD_CONTROL);
    WaitUntil([] { return HistoryWindows().empty(); });
    EXPECT_TRUE(HistoryWindows().empty());
}

TEST_F(HistoryWindowTest, TheSelectedSitesStateShowsInTheSecondStatusField) {
    FR* frame = MainWindowListing({"http://a.example/", "http://b.example/", "http://c.example/"});
    wxListBox* sites = frame->m_listBoxSites;
    const auto select = [&](int index) {
        sites->SetSelection(index);
        wxCommandEvent event(wxEVT_LISTBOX, sites->GetId());
        event.SetEventObject(sites);
        event.SetInt(index);
        sites->GetEventHandler()->ProcessEvent(event);
    };
    const wxString countdown = frame->GetStatusBar()->GetStatusText(0);
    const std::string checked = "geprüft " + ShownTime(kChecked).utf8_string() + ": ";
    struct Case {
        SiteState state;
        const char* outcome;
    };
    const Case cases[] = {
        {State(SiteOutcome::unchanged), "unverändert"},
        {State(SiteOutcome::changed, 3), "geänderte Einträge: 3"},
        {State(SiteOutcome::newSite, 120), "neu, gespeicherte Einträge: 120"},
        {State(SiteOutcome::failed, 0, 503),
         "Download fehlgeschlagen. Grund: Fehler auf dem Server (HTTP-Status 503)."},
    };
    select(1);
    for (const Case& c : cases) {
        // Recorded for the selected site, it shows at once.
        RecordPass(*frame, {}, {{"http://b.example/", c.state}});
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1).utf8_string(), checked + c.outcome);
    }
    RecordPass(*frame, {}, {{"http://a.example/", State(SiteOutcome::unchanged)}});
    select(0);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1).utf8_string(), checked + "unverändert");
    select(2);  // never checked in this run
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "");
    select(1);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1).utf8_string(), checked + cases[3].outcome);
    // The countdown keeps the first field.
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), countdown);
    EXPECT_FALSE(std::filesystem::exists(kHistoryFile));  // no change, no line
}

namespace {

// The box telling that history.txt cannot be written: its text names the file and why.
class ExpectHistoryUnwritable : public wxExpectModalBase<wxMessageDialog, ExpectHistoryUnwritable> {
protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        const std::string message = dialog->GetMessage().utf8_string();
        EXPECT_EQ(message.rfind("Der Verlauf kann nicht in die Datei history.txt geschrieben "
                                "werden:\n",
                                0),
                  0u)
            << message;
        // Why, in the user's words: the core's own English form does not reach the box.
        EXPECT_NE(message.find("Die Datei „history.txt“ kann nicht "), std::string::npos)
            << message;
        EXPECT_EQ(message.find("can't"), std::string::npos) << message;
        EXPECT_NE(message.find("\nDie Suche läuft weiter. Diese Meldung erscheint nur einmal."),
                  std::string::npos)
            << message;
        EXPECT_EQ(dialog->GetCaption(), "Varnwatch");
        EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxICON_WARNING);
        return wxID_OK;
    }
};

void RecordAndExpectTheBox(FR* frame, const std::vector<HistoryEntry>& changes,
                           const std::vector<std::pair<std::string, SiteState>>& states) {
    // The box waits its turn like every alert, and comes once nothing stands in the way.
    wxTEST_DIALOG(
        {
            RecordPass(*frame, changes, states);
            TellWaitingAlerts();
        },
        ExpectHistoryUnwritable());
}

}  // namespace

TEST_F(HistoryWindowTest, AHistoryThatCannotBeWrittenIsToldOnceAndTheRestGoesOn) {
    std::filesystem::create_directory(kHistoryFile);
    FR* frame = MainWindowListing({"a"});
    frame->m_listBoxSites->SetSelection(0);
    const HistoryEntry change{"2024-05-01 10:00:00", "a", 1, "x", "y"};
    RecordAndExpectTheBox(frame, {change}, {{"a", State(SiteOutcome::changed, 1)}});
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1).utf8_string(),
              "geprüft " + ShownTime(kChecked).utf8_string() + ": geänderte Einträge: 1");
    // The next pass that cannot write says nothing; an unexpected box fails the test.
    RecordPass(*frame, {change}, {{"a", State(SiteOutcome::unchanged)}});
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1).utf8_string(),
              "geprüft " + ShownTime(kChecked).utf8_string() + ": unverändert");
    EXPECT_TRUE(std::filesystem::is_directory(kHistoryFile));
}

TEST_F(HistoryWindowTest, ChangesAPassFindsReachHistoryTxtTheWindowAndTheStatusBar) {
    TestServer server;
    const std::string site = server.Url("/preise"), broken = server.Url("/kaputt");
    server.SetPage("/preise", "<p>Titel</p><p>Brot 2,50</p><p>Milch 1,10</p>");
    server.SetPage("/kaputt", TestServer::Page{"<p>weg</p>", 404});
    WriteBytes(ItemFileName(site), "1titel\n1brot 2,20\n0milch 1,00\n");
    WriteSiteList({site, broken});
    FR* frame = nullptr;
    wxTEST_DIALOG(
        {
            frame = new FR;
            frame->Show();
            TellWaitingAlerts();
        },
        wxExpectModal<CF>(wxExpectModal<CF>::keepWatching), ExpectFailureBox());

    // One line for the watched position that changed; none for the unwatched one.
    const std::string file = ReadBytes(kHistoryFile);
    EXPECT_EQ(file.substr(file.find('\t')), "\t" + site + "\t2\tbrot 2,20\tbrot 2,50\n");
    HistoryWindow* window = PressCtrlH(*frame);
    ASSERT_NE(window, nullptr);
    const Rows history = RowsOf(List(window, "history"));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0][1], site);
    EXPECT_EQ(history[0][kNow], "brot 2,50");
    const Rows sites = RowsOf(List(window, "sites"));
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0][0], broken);  // failed sites first
    EXPECT_NE(sites[0][2].find("404"), std::string::npos) << sites[0][2];
    EXPECT_EQ(sites[1][0], site);

    // Selecting the site shows its state beside the countdown.
    frame->m_listBoxSites->SetSelection(0);
    wxCommandEvent selected(wxEVT_LISTBOX, frame->m_listBoxSites->GetId());
    selected.SetInt(0);
    selected.SetEventObject(frame->m_listBoxSites);
    frame->m_listBoxSites->GetEventHandler()->ProcessEvent(selected);
    EXPECT_NE(frame->GetStatusBar()->GetStatusText(1).utf8_string().find("geänderte Einträge: 1"),
              std::string::npos)
        << frame->GetStatusBar()->GetStatusText(1).utf8_string();
}

TEST_F(HistoryWindowTest, APasswordIsHiddenInEverythingAPassShowsAndRecords) {
    TestServer server;
    server.SetPage("/konto", "<p>Stand 120</p>");
    server.SetPage("/rahmen", "<FRAMESET><FRAME SRC=a></FRAMESET>");
    server.SetPage("/weg", TestServer::Page{"<p>weg</p>", 404});
    server.SetPage("/bild", TestServer::Page{"\x89PNG", 200, {}, "image/png"});
    const auto withLogin = [&](const char* login, const char* path) {
        return std::string("http://") + login + "@" + server.Url(path).substr(7);
    };
    const auto hidden = [&](const char* user, const char* path) {
        return std::string("http://") + user + ":\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2@" +
               server.Url(path).substr(7);
    };
    const std::vector<std::string> sites = {
        withLogin("anna:geheim", "/konto"), withLogin("anna:geheim", "/rahmen"),
        withLogin("anna:geheim", "/weg"), withLogin("anna:geheim", "/bild")};
    const std::string shown = hidden("anna", "/konto");
    WriteBytes(ItemFileName(sites[0]), "1stand 100\n");
    WriteSiteList(sites);
    const std::string listBefore = ReadBytes(kSiteListFile);
    TheDesktop().beep = [] {};
    std::vector<std::string> notices;
    TheDesktop().notify = [&](const wxString& title, const wxString& text) {
        notices.push_back(title.utf8_string() + "|" + text.utf8_string());
    };
    std::string dialog;
    const std::string line = "\nFehler! Besteht eine Internetverbindung?\n";
    const wxString failures = wxString::FromUTF8(
        "2 Websites konnten nicht abgerufen werden:\n\n" + hidden("anna", "/weg") + line +
        "Grund: Die Seite wurde nicht gefunden (404).\n\n" + hidden("anna", "/bild") + line +
        "Grund: Die Seite enthält keinen lesbaren Text. Sie ist ein Bild, ein PDF, ein Archiv "
        "oder eine andere Datei, oder ihr Text ist in einer Form, die Varnwatch nicht lesen "
        "kann.\n");
    FR* frame = nullptr;
    wxTEST_DIALOG(
        {
            frame = new FR;
            frame->Show();
            TellWaitingAlerts();
        },
        wxExpectModal<CF>(wxExpectModal<CF>::keepWatching,
                          [&](CF* cf) { dialog = ChangeDialogText(cf).utf8_string(); }),
        ExpectMessageBox(wxID_OK,
                         wxString::FromUTF8("\nFrames gefunden bei:\n" + hidden("anna", "/rahmen") +
                                            "\nSie müssen die Url auf den korrekten Frame "
                                            "setzen."),
                         wxOK | wxICON_INFORMATION),
        ExpectFailureBox(failures));

    EXPECT_EQ(dialog, "Änderungen gefunden bei:\n" + shown +
                          "\nBei Eintrag:\nstand 120\nvorher:\nstand 100\n");
    EXPECT_EQ(notices, std::vector<std::string>{"Änderung gefunden|" + shown + "\nstand 120"});
    // The browser logs in: it gets the address as listed.
    EXPECT_EQ(desktop.browsed, std::vector<std::string>{sites[0]});
    const std::string file = ReadBytes(kHistoryFile);
    EXPECT_EQ(file.substr(file.find('\t')), "\t" + shown + "\t1\tstand 100\tstand 120\n");

    HistoryWindow* window = PressCtrlH(*frame);
    ASSERT_NE(window, nullptr);
    const Rows history = RowsOf(List(window, "history"));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0][1], shown);
    std::vector<std::string> stateAddresses;
    for (const auto& row : RowsOf(List(window, "sites"))) stateAddresses.push_back(row[0]);
    // Failed sites first; a page of frames has no state.
    EXPECT_EQ(stateAddresses,
              (std::vector<std::string>{hidden("anna", "/weg"), hidden("anna", "/bild"), shown}));

    wxListBox* list = frame->m_listBoxSites;
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        // The list shows websites.txt as the user wrote it.
        EXPECT_EQ(list->GetString(i).utf8_string(), sites[i]);
        list->SetSelection(static_cast<int>(i));
        wxCommandEvent selected(wxEVT_LISTBOX, list->GetId());
        selected.SetInt(static_cast<int>(i));
        selected.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(selected);
        for (int field = 0; field < 2; ++field) {
            const std::string status = frame->GetStatusBar()->GetStatusText(field).utf8_string();
            EXPECT_EQ(status.find("geheim"), std::string::npos) << status;
        }
    }
    // The image, selected last, failed: it is not "unverändert".
    const std::string imageState = frame->GetStatusBar()->GetStatusText(1).utf8_string();
    EXPECT_TRUE(imageState.ends_with(
        ": Download fehlgeschlagen. Grund: Die Seite enthält keinen lesbaren Text. Sie ist ein "
        "Bild, ein PDF, ein Archiv oder eine andere Datei, oder ihr Text ist in einer Form, die "
        "Varnwatch nicht lesen kann."))
        << imageState;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        EXPECT_EQ(entry.path().filename().string().find("geheim"), std::string::npos)
            << entry.path();
    }
    // What is written back is the list as it was, byte for byte.
    delete frame;
    EXPECT_EQ(ReadBytes(kSiteListFile), listBefore);
}

TEST_F(HistoryWindowTest, AChangeRecordedWithoutThePasswordOpensTheListedAddress) {
    const std::string hidden = "\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2";
    FR* frame = MainWindowListing({"http://anna:geheim@konto.example/"});
    RecordPass(*frame,
               {{"2024-05-01 10:00:00", "http://anna:" + hidden + "@konto.example/", 1, "x", "y"}},
               {});
    HistoryWindow* window = PressCtrlH(*frame);
    ASSERT_NE(window, nullptr);
    ClickRow(List(window, "history"), 0);
    wxUIActionSimulator().Char(WXK_RETURN);
    WaitUntil([&] { return !desktop.browsed.empty(); });
    EXPECT_EQ(desktop.browsed, std::vector<std::string>{"http://anna:geheim@konto.example/"});
}

TEST_F(HistoryWindowTest, PassesComeNewestFirstEachInPageOrderWithPositionsAndMarkedWords) {
    // history.txt as every version wrote it; a page in Windows-1252 among them.
    WriteBytes(kHistoryFile,
               "2024-04-30 08:00:00\thttp://a.example/\t2\tbrot 2,20\tbrot 2,50\n"
               "2024-04-30 08:00:00\thttp://a.example/\t5\tmilch\tmilch 1,10\n"
               "2024-05-01 09:15:00\thttp://a.example/\t1\ta<b & \"c\"\ta<b & 'd'\n"
               "2024-05-01 09:15:00\thttp://b.example/?x&y\t3\tgr\xf6\xdf"
               "e s\tgr\xf6\xdf"
               "e xl\n");
    FR* frame = MainWindowListing({});
    HistoryWindow* window = PressCtrlH(*frame);
    ASSERT_NE(window, nullptr);
    wxDataViewCtrl* history = List(window, "history");
    EXPECT_EQ(RowsOf(history),
              (Rows{{"01.05.2024, 09:15", "http://a.example/", "1", "a<b & \"c\"", "a<b & 'd'"},
                    {"01.05.2024, 09:15", "http://b.example/?x&y", "3", "größe s", "größe xl"},
                    {"30.04.2024, 08:00", "http://a.example/", "2", "brot 2,20", "brot 2,50"},
                    {"30.04.2024, 08:00", "http://a.example/", "5", "milch", "milch 1,10"}}));
    // The words that differ in bold; everything of the item escaped.
    EXPECT_EQ(ValueAt(history, 0, kBefore), "a&lt;b &amp; <b>&quot;c&quot;</b>");
    EXPECT_EQ(ValueAt(history, 0, kNow), "a&lt;b &amp; <b>&apos;d&apos;</b>");
    EXPECT_EQ(ValueAt(history, 1, kBefore), "größe <b>s</b>");
    EXPECT_EQ(ValueAt(history, 1, kNow), "größe <b>xl</b>");
    EXPECT_EQ(ValueAt(history, 3, kBefore), "milch");
    EXPECT_EQ(ValueAt(history, 3, kNow), "milch <b>1,10</b>");
    EXPECT_EQ(ValueAt(history, 1, 1), "http://b.example/?x&y");  // plain text, no markup

    // A pass that ends while the window is open goes on top, in its own order.
    RecordPass(*frame,
               {{"2024-05-02 07:00:00", "http://c.example/", 9, "x", "y"},
                {"2024-05-02 07:00:00", "http://c.example/", 12, "", "neu"}},
               {});
    WaitUntil([&] { return RowsOf(history).size() == 6u; });
    const Rows rows = RowsOf(history);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"02.05.2024, 07:00", "http://c.example/", "9", "x", "y"}));
    EXPECT_EQ(rows[1][2], "12");
    EXPECT_EQ(rows[1][kBefore], "(kein Eintrag an dieser Stelle)");
    EXPECT_EQ(ValueAt(history, 1, kNow), "<b>neu</b>");  // all of it is new
    EXPECT_EQ(rows[2][2], "1");
    EXPECT_EQ(rows[5][2], "5");
}

TEST_F(HistoryWindowTest, CutTextsEndInAnEllipsisAndShowWholeAsTooltips) {
    std::string longItem;
    for (int i = 0; i < 60; ++i) longItem += "wort" + std::to_string(i) + " ";
    longItem += "ende";
    FR* frame = MainWindowListing({"http://lang.example/"});
    RecordPass(*frame, {{"2024-05-01 10:00:00", "http://lang.example/", 1, "kurz", longItem}},
               {{"http://lang.example/",
                 State(SiteOutcome::failed, 0, 503)}});  // a long reason in the status bar
    HistoryWindow* window = PressCtrlH(*frame);
    ASSERT_NE(window, nullptr);
    wxDataViewCtrl* history = List(window, "history");
    for (wxDataViewCtrl* list : {history, List(window, "sites")}) {
        for (unsigned i = 0; i < list->GetColumnCount(); ++i) {
            EXPECT_EQ(list->GetColumn(i)->GetRenderer()->GetEllipsizeMode(), wxELLIPSIZE_END)
                << list->GetName() << " " << i;
        }
    }
    auto* model = static_cast<wxDataViewVirtualListModel*>(history->GetModel());
    const wxRect cell = history->GetItemRect(model->GetItem(0), history->GetColumn(kNow));
    EXPECT_EQ(HoverForTooltip(history, cell.GetPosition() + wxPoint(20, cell.GetHeight() / 2)),
              longItem);

    // The status bar's field beside the countdown, with the selected site's state.
    frame->Raise();
    frame->m_listBoxSites->SetSelection(0);
    frame->History().ShowSiteStates();
    wxStatusBar* bar = frame->GetStatusBar();
    const std::string state = bar->GetStatusText(1).utf8_string();
    ASSERT_NE(state.find("HTTP-Status 503"), std::string::npos) << state;
    wxRect field;
    ASSERT_TRUE(bar->GetFieldRect(1, field));
    ASSERT_GT(bar->GetTextExtent(bar->GetStatusText(1)).x, field.width);  // it is cut
    window->Close();
    WaitUntil([] { return HistoryWindows().empty(); });
    EXPECT_EQ(HoverForTooltip(bar, field.GetPosition() + wxPoint(20, field.GetHeight() / 2)),
              state);
}

TEST_F(HistoryWindowTest, OpensCentredOverTheMainWindowAndWhollyOnTheScreen) {
    FR* frame = MainWindowListing({});
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const wxPoint places[] = {wxPoint(300, 200), screen.GetBottomRight() - frame->GetSize()};
    for (const wxPoint& place : places) {
        EXPECT_TRUE(MoveAndWait(frame, place));
        HistoryWindow* window = PressCtrlH(*frame);
        ASSERT_NE(window, nullptr);
        const wxRect rect = window->GetRect(), main = frame->GetRect();
        EXPECT_TRUE(screen.Contains(rect)) << rect.x << "," << rect.y;
        if (screen.Contains(wxRect(main.GetPosition() + (main.GetSize() - rect.GetSize()) / 2,
                                   rect.GetSize()))) {
            // Centred where that keeps it on the screen.
            EXPECT_NEAR(rect.x + rect.width / 2, main.x + main.width / 2, 2);
            EXPECT_NEAR(rect.y + rect.height / 2, main.y + main.height / 2, 2);
        }
        window->Close();
        WaitUntil([] { return HistoryWindows().empty(); });
    }
}
