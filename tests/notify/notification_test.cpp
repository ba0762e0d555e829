// A change found by a pass reaches a real notification server on a private session bus
// (see tests/support/with-notifications.sh), which writes down every call it gets.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/dialog_expectations.h"
#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/quiet_desktop.h"
#include "tests/support/test_server.h"
#include "tests/support/wait_until.h"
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
    EXPECT_NE(calls.find("string \"Varnwatch: \xc3\x84nderung gefunden\""), std::string::npos)
        << calls;
    // The address, and the item as the user reads it.
    EXPECT_NE(calls.find(site + "\nbrot 2,50 \xe2\x82\xac"), std::string::npos) << calls;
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
