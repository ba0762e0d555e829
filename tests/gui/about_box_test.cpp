// The about box: the toolkit's own, with the program's icon, name, version, what it
// does, its copyright and its licence; one at a time, gone with the main window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/aboutdlg.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/ui_input.h"
#include "tests/support/wait_until.h"

namespace {

std::vector<GtkWidget*> ShownAboutBoxes() {
    std::vector<GtkWidget*> shown;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        if (GTK_IS_ABOUT_DIALOG(window) && gtk_widget_get_visible(window)) shown.push_back(window);
    }
    g_list_free(windows);
    return shown;
}

void ChooseInfo(FR& frame) {
    wxCommandEvent menu(wxEVT_MENU, frame.m_menuItemInfo->GetId());
    frame.GetEventHandler()->ProcessEvent(menu);
    WaitUntil([] { return !ShownAboutBoxes().empty(); });
}

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class AboutBoxTest : public GuiTest {
protected:
    void TearDown() override {
        // A box a failed test left open must not outlive it.
        for (GtkWidget* box : ShownAboutBoxes())
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_CLOSE);
        GuiTest::TearDown();
    }
};

}  // namespace

TEST_F(AboutBoxTest, SaysWhatTheProgramIsInGermanWithCopyrightAndLicence) {
    FR* frame = OpenMainWindow({});
    const wxAboutDialogInfo info = AboutInfo(frame->m_messages, frame->m_version);
    EXPECT_EQ(info.GetName(), "Varnwatch");
    EXPECT_EQ(info.GetVersion(), "1.0.0");
    EXPECT_EQ(info.GetDescription().utf8_string(),
              "Beobachtet Webseiten auf Änderungen in ausgewählten Textstellen.");
    EXPECT_EQ(info.GetCopyright(), "Copyright (c) 2026 The Varnwatch developers");
    // The licence is the one the sources carry, word for word.
    const std::string licence = FileText(VARNWATCH_SOURCE_DIR "/LICENSE");
    ASSERT_TRUE(licence.starts_with("MIT License\n"));
    EXPECT_EQ(info.GetLicence().utf8_string(), licence);
    ASSERT_TRUE(info.GetIcon().IsOk());
    EXPECT_EQ(info.GetIcon().GetWidth(), 44);
}

TEST_F(AboutBoxTest, InfoShowsOneNativeBoxWithTheIconThatGoesWithTheMainWindow) {
    FR* frame = OpenMainWindow({});
    ChooseInfo(*frame);
    std::vector<GtkWidget*> boxes = ShownAboutBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    GtkAboutDialog* box = GTK_ABOUT_DIALOG(boxes[0]);
    EXPECT_STREQ(gtk_about_dialog_get_program_name(box), "Varnwatch");
    EXPECT_STREQ(gtk_about_dialog_get_version(box), "1.0.0");
    EXPECT_NE(gtk_about_dialog_get_logo(box), nullptr);
    EXPECT_NE(gtk_about_dialog_get_license(box), nullptr);
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(box)), GTK_WINDOW(frame->GetHandle()));

    // A second Info while it is open brings the same box forward.
    ChooseInfo(*frame);
    boxes = ShownAboutBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], GTK_WIDGET(box));

    // Closing the main window takes the box with it ...
    frame->Close(true);
    WaitUntil([] { return wxTopLevelWindows.empty() && ShownAboutBoxes().empty(); });
    EXPECT_TRUE(wxTopLevelWindows.empty());
    EXPECT_TRUE(ShownAboutBoxes().empty());

    // ... and leaves nothing behind that a later Info would trip over.
    FR* next = OpenMainWindow({});
    ChooseInfo(*next);
    boxes = ShownAboutBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    gtk_dialog_response(GTK_DIALOG(boxes[0]), GTK_RESPONSE_CLOSE);
    WaitUntil([] { return ShownAboutBoxes().empty(); });
    EXPECT_TRUE(ShownAboutBoxes().empty());
    ChooseInfo(*next);
    EXPECT_EQ(ShownAboutBoxes().size(), 1u);
}
