// A change found by a pass reaches a real notification server on a private session bus
// (see tests/support/with-notifications.sh), which writes down every call it gets.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/dialog_expectations.h"
#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/quiet_desktop.h"
#include "tests/support/test_server.h"
#include "tests/support/wait_until.h"
#include "tests/wm/active_window.h"
#include "watch/item_file.h"

namespace {

std::string Contents(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The calls the notification server has seen, once `expected` is among them or 10 s
// have passed.
std::string NotifyCallsOnceThereIs(const std::string& expected) {
    const char* log = std::getenv("VARNWATCH_NOTIFICATION_LOG");
    if (log == nullptr) return "(no notification server: run through with-notifications.sh)";
    WaitUntil([&] { return Contents(log).find(expected) != std::string::npos; },
              std::chrono::seconds(10));
    return Contents(log);
}

// The Notify call whose arguments hold `text`, from its first line to the next message
// on the bus; "" when there is none.
std::string NotifyCallWith(const std::string& calls, const std::string& text) {
    const size_t at = calls.find(text);
    if (at == std::string::npos) return "";
    const size_t begin = calls.rfind("member=Notify", at);
    const size_t end = calls.find("method call", at);
    return begin == std::string::npos ? "" : calls.substr(begin, end - begin);
}

// How many notifications the server has on the screen.
int NotificationsShown() {
    wxArrayString output;
    if (wxExecute("dunstctl count displayed", output, wxEXEC_SYNC) != 0 || output.empty()) {
        return -1;
    }
    return wxAtoi(output[0]);
}

// The notifications reach the server on the private bus; the rest of the desktop is quiet.
class NotificationTest : public GuiTest {
protected:
    NotificationTest() { desktop.stubs.notify = desktop.real.notify; }

    TestServer server;
    QuietDesktop desktop;
};

}  // namespace

TEST_F(NotificationTest, AChangedSiteIsAnnouncedWithItsAddressAndWhatItSaysNow) {
    const std::string site = server.Url("/preise");
    server.SetPage("/preise", "<p>Brot 2,50 &#8364;</p>");
    WriteBytes(ItemFileName(site), "1brot 2,20 &#8364;\n");
    WriteSiteList({site});
    wxTEST_DIALOG(StartAndClose(), wxExpectModal<CF>(wxExpectModal<CF>::keepWatching));

    const std::string calls = NotifyCallsOnceThereIs(site);
    EXPECT_NE(calls.find("member=Notify"), std::string::npos) << calls;
    // The address, and the item as the user reads it.
    const std::string call = NotifyCallWith(calls, site + "\nbrot 2,50 \xe2\x82\xac");
    ASSERT_NE(call, "") << calls;
    // The sender is the program, by its name and the icon of its menu entry; the summary
    // does not repeat the name, which the server shows anyway.
    EXPECT_TRUE(std::regex_search(call, std::regex("^ *string \"Varnwatch\"\n *uint32 0\n *"
                                                   "string \"io.github.varnwatch.Varnwatch\"\n *"
                                                   "string \"\xc3\x84nderung gefunden\"\n",
                                                   std::regex::multiline)))
        << call;
    // Normal urgency (1): GNOME shows a banner only from there up.
    EXPECT_TRUE(std::regex_search(call, std::regex("string \"urgency\"\n *variant *byte 1\n")))
        << call;
    EXPECT_TRUE(std::regex_search(call, std::regex("string \"desktop-entry\"\n *variant *string "
                                                   "\"io.github.varnwatch.Varnwatch\"\n")))
        << call;
    // Clicking it is its default action; no other action is offered.
    EXPECT_TRUE(std::regex_search(call, std::regex("array \\[\n *string \"default\"\n *string "
                                                   "\"\xc3\x84nderung gefunden\"\n *\\]")))
        << call;
}

TEST_F(NotificationTest, ClickingTheNotificationBringsTheMainWindowToTheFront) {
    const std::string site = server.Url("/preise");
    server.SetPage("/preise", "<p>Brot 2,50</p>");
    FR* frame = OpenMainWindow({site});  // new: stored without a word
    ASSERT_TRUE(WaitUntilActive(frame)) << "active: " << ActiveWindowTitle();
    // Another program's window, which the program does not know as one of its own.
    GtkWidget* elsewhere = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(elsewhere), "Anderes Programm");
    gtk_widget_show(elsewhere);
    const auto elsewhereActive = [] { return ActiveWindowTitle() == "Anderes Programm"; };
    ASSERT_TRUE(WaitUntil(elsewhereActive)) << "active: " << ActiveWindowTitle();

    server.SetPage("/preise", "<p>Brot 2,70</p>");
    wxTEST_DIALOG(
        {
            frame->Search();
            TellWaitingAlerts();
        },
        wxExpectModal<CF>(wxExpectModal<CF>::keepWatching));
    ASSERT_NE(NotifyCallsOnceThereIs(site).find(site), std::string::npos);
    ASSERT_TRUE(WaitUntil([] { return NotificationsShown() == 1; })) << NotificationsShown();
    EXPECT_TRUE(elsewhereActive()) << "active: " << ActiveWindowTitle();

    // The server runs the default action of the notification, as a click on it does.
    EXPECT_EQ(wxExecute("dunstctl action 0", wxEXEC_SYNC), 0);
    EXPECT_TRUE(WaitUntilActive(frame)) << "active: " << ActiveWindowTitle();
    gtk_widget_destroy(elsewhere);
}

TEST_F(NotificationTest, AnUnchangedPassAnnouncesNothing) {
    const std::string site = server.Url("/ruhig");
    server.SetPage("/ruhig", "<p>immer gleich</p>");
    WriteSiteList({site});
    StartAndClose();  // new: stored without a word
    StartAndClose();  // unchanged
    // A notification sent last would have arrived by the time a marker sent now does.
    wxExecute("notify-send marker-after-the-passes", wxEXEC_SYNC);
    const std::string calls = NotifyCallsOnceThereIs("marker-after-the-passes");
    EXPECT_NE(calls.find("marker-after-the-passes"), std::string::npos) << calls;
    EXPECT_EQ(calls.find(site), std::string::npos) << calls;
}

TEST_F(NotificationTest, APasswordInTheAddressNeverReachesTheNotificationServer) {
    // Notification servers keep what they were sent in a history of their own.
    const std::string hostAndPath = server.Url("/konto").substr(7);
    const std::string site = "http://anna:geheim@" + hostAndPath;
    server.SetPage("/konto", "<p>Stand 120</p>");
    WriteBytes(ItemFileName(site), "1stand 100\n");
    WriteSiteList({site});
    wxTEST_DIALOG(StartAndClose(), wxExpectModal<CF>(wxExpectModal<CF>::keepWatching));

    const std::string shown = "http://anna:\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2@" + hostAndPath;
    const std::string calls = NotifyCallsOnceThereIs(shown);
    EXPECT_NE(calls.find(shown + "\nstand 120"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("geheim"), std::string::npos) << calls;
}
