// A FIFO or a device where the program keeps its own files: start-up, the search pass
// and the items window go on at once, tell the user, and leave the thing as it is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/checklst.h>

#include <functional>
#include <memory>

#include "tests/support/dialog_expectations.h"
#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/recording_browser.h"
#include "tests/support/recording_log.h"
#include "tests/support/test_server.h"
#include "tests/support/ui_input.h"
#include "tests/support/wait_until.h"
#include "ui/items_window.h"
#include "watch/item_file.h"

namespace {

struct Special {
    const char* kind;
    std::function<void(const std::string&)> make;
    // Still there as it was made.
    std::function<bool(const std::string&)> intact;
};

// Without a writer a FIFO blocks whoever opens it; /dev/zero never ends.
const Special kSpecials[] = {
    {"FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     [](const std::string& path) { return std::filesystem::is_fifo(path); }},
    {"link to /dev/zero",
     [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
     [](const std::string& path) {
         return std::filesystem::is_symlink(path) &&
                std::filesystem::read_symlink(path) == "/dev/zero";
     }},
};

class SpecialFilesTest : public GuiTest {
protected:
    TestServer server;
    RecordingBrowser browser;
};

bool Told(const RecordingLog& log, const std::string& file) {
    return log.text.Find(wxString::FromUTF8(file)) != wxNOT_FOUND &&
           log.text.Find("not a regular file") != wxNOT_FOUND;
}

}  // namespace

TEST_F(SpecialFilesTest, InPlaceOfTheListStartUpEndsTellsAndLeavesIt) {
    for (const Special& special : kSpecials) {
        SCOPED_TRACE(special.kind);
        special.make("websites.txt");
        RecordingLog log;
        {
            std::unique_ptr<FR> frame(new FR);
            EXPECT_EQ(frame->m_listBoxSites->GetCount(), 0u);
        }
        EXPECT_TRUE(Told(log, "websites.txt")) << log.text;
        EXPECT_TRUE(special.intact("websites.txt"));
        std::filesystem::remove("websites.txt");
    }
}

TEST_F(SpecialFilesTest, InPlaceOfAnItemFileThePassTellsAndLeavesIt) {
    const std::string site = server.Url("/p");
    server.SetPage("/p", "<p>eins</p><p>zwei</p>");
    for (const Special& special : kSpecials) {
        SCOPED_TRACE(special.kind);
        special.make(ItemFileName(site));
        RecordingLog log;
        // Nothing read is nothing to compare with: no alarm (an unexpected dialog fails
        // the test), and the file is left for the user to mend.
        OpenMainWindow({site});
        EXPECT_TRUE(Told(log, ItemFileName(site))) << log.text;
        EXPECT_TRUE(special.intact(ItemFileName(site)));
        while (!wxTopLevelWindows.empty()) delete wxTopLevelWindows.GetFirst()->GetData();
        std::filesystem::remove(ItemFileName(site));
    }
}

TEST_F(SpecialFilesTest, InPlaceOfAnItemFileTheItemsWindowShowsNothingAndWritesNothing) {
    const std::string site = server.Url("/p");
    server.SetPage("/p", "<p>eins</p>");
    for (const Special& special : kSpecials) {
        SCOPED_TRACE(special.kind);
        FR* frame = OpenMainWindow({site});
        std::filesystem::remove(ItemFileName(site));
        special.make(ItemFileName(site));
        RecordingLog log;
        SendButtonClick(frame->m_buttonItems);
        SS* items = nullptr;
        WaitUntil([&] { return (items = ShownItemsWindow()) != nullptr; });
        ASSERT_NE(items, nullptr);
        EXPECT_EQ(items->m_checkListItems->GetCount(), 0u);
        delete items;
        EXPECT_TRUE(Told(log, ItemFileName(site))) << log.text;
        EXPECT_TRUE(special.intact(ItemFileName(site)));
        delete frame;
        std::filesystem::remove(ItemFileName(site));
    }
}
