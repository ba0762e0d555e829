// The toolkit speaks the user's language, as the environment names it: the same tests
// run once with LANG=de_DE.UTF-8 and once with LANG=en_US.UTF-8. The program's own
// texts stay German, and its files keep their bytes.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <wx/stockitem.h>

#include <clocale>
#include <cstdlib>
#include <regex>
#include <string>

#include "tests/support/dialog_expectations.h"
#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/test_server.h"
#include "tests/support/wait_until.h"
#include "ui/texts.h"
#include "watch/item_file.h"
#include "watch/line_file.h"

namespace {

bool German() {
    const char* language = std::getenv("LANG");
    return language != nullptr && std::string(language).starts_with("de");
}

// What the toolkit says in each language.
std::string InLanguage(const std::string& german, const std::string& english) {
    return German() ? german : english;
}

GtkWidget* ShownAboutBox() {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        if (GTK_IS_ABOUT_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
            found = GTK_WIDGET(item->data);
    }
    g_list_free(windows);
    return found;
}

// The accelerator label inside a menu item's widget.
GtkWidget* AccelLabelIn(GtkWidget* widget) {
    if (GTK_IS_ACCEL_LABEL(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
        found = AccelLabelIn(GTK_WIDGET(child->data));
    }
    g_list_free(children);
    return found;
}

class ToolkitLanguageTest : public GuiTest {
protected:
    void TearDown() override {
        if (GtkWidget* box = ShownAboutBox())
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_CLOSE);
        GuiTest::TearDown();
    }
};

}  // namespace

TEST_F(ToolkitLanguageTest, TheEnvironmentNamesALocaleThisMachineHas) {
    // Otherwise every test here would see the C locale and prove nothing.
    EXPECT_STRNE(std::setlocale(LC_MESSAGES, nullptr), "C");
    EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), German() ? "de_DE.UTF-8" : "en_US.UTF-8");
}

TEST_F(ToolkitLanguageTest, TheAboutBoxClosesWithItsButtonInTheUsersLanguage) {
    FR* frame = OpenMainWindow({});
    wxCommandEvent info(wxEVT_MENU, frame->m_menuItemInfo->GetId());
    frame->GetEventHandler()->ProcessEvent(info);
    ASSERT_TRUE(WaitUntil([] { return ShownAboutBox() != nullptr; }));
    GtkWidget* close =
        gtk_dialog_get_widget_for_response(GTK_DIALOG(ShownAboutBox()), GTK_RESPONSE_DELETE_EVENT);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(std::string(gtk_button_get_label(GTK_BUTTON(close))),
              InLanguage("_Schließen", "_Close"));
    // Return closes the box: its close button is the default and has the keyboard.
    EXPECT_TRUE(gtk_widget_has_default(close));
    EXPECT_TRUE(gtk_widget_is_focus(close));
    // The program's own words stay German.
    EXPECT_EQ(std::string(gtk_about_dialog_get_comments(GTK_ABOUT_DIALOG(ShownAboutBox()))),
              "Beobachtet Webseiten auf Änderungen in ausgewählten Textstellen.");
}

TEST_F(ToolkitLanguageTest, KeysAndStockLabelsAreNamedInTheUsersLanguage) {
    FR* frame = OpenMainWindow({});
    // The menu shows the history's key as GTK names it: the key it finds for the item's
    // accelerator, named as its accelerator labels name keys.
    GtkWidget* label = AccelLabelIn(frame->m_menuItemHistory->GetMenuItem());
    ASSERT_NE(label, nullptr);
    GClosure* closure = nullptr;
    g_object_get(label, "accel-closure", &closure, nullptr);
    ASSERT_NE(closure, nullptr);
    GtkAccelKey* key = gtk_accel_group_find(
        gtk_accel_group_from_accel_closure(closure),
        [](GtkAccelKey*, GClosure* found, gpointer wanted) -> gboolean {
            return found == static_cast<GClosure*>(wanted);
        },
        closure);
    ASSERT_NE(key, nullptr);
    gchar* shown = gtk_accelerator_get_label(key->accel_key, key->accel_mods);
    EXPECT_EQ(std::string(shown), InLanguage("Strg+H", "Ctrl+H"));
    g_free(shown);
    g_closure_unref(closure);
    // The toolkit's own labels, such as those of the boxes it makes.
    EXPECT_EQ(wxGetStockLabel(wxID_CANCEL).utf8_string(), InLanguage("Ab&brechen", "&Cancel"));
    // The menus keep the program's German.
    EXPECT_EQ(frame->m_menubar->GetMenuLabelText(0), "Ansicht");
}

// Whatever the language, the files are written byte for byte as under the C locale:
// numbers with their C form, times as digits, item bytes as they came.
TEST_F(ToolkitLanguageTest, FilesKeepTheirBytesInEveryLanguage) {
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    EXPECT_EQ(std::strtod("2.5", nullptr), 2.5);

    TestServer server;
    const std::string site = server.Url("/preise");
    server.SetPage("/preise", "<p>Br\xf6tchen 1.234,50 EUR</p><p>ca. 2.5 kg</p>");
    WriteBytes(ItemFileName(site), "1br\xf6tchen 1.234,40 eur\n1ca. 2.5 kg\n");
    WriteSiteList({site});
    wxTEST_DIALOG(StartAndClose(), wxExpectModal<CF>(wxExpectModal<CF>::keepWatching));

    EXPECT_EQ(ReadBytes("websites.txt"), site + "\n");
    EXPECT_EQ(ReadBytes(ItemFileName(site)), "1br\xf6tchen 1.234,50 eur\n1ca. 2.5 kg\n");
    const std::string history = ReadBytes("history.txt");
    EXPECT_TRUE(std::regex_match(
        history, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\t" + site +
                            "\t1\tbr\xf6tchen 1\\.234,40 eur\tbr\xf6tchen 1\\.234,50 eur\n")))
        << history;
}

// The program's own words stay German; the reason the system gives is in the user's
// language.
TEST_F(ToolkitLanguageTest, AFileErrorIsToldInGermanWithTheSystemsReason) {
    ASSERT_EQ(::mkdir("websites.txt", 0700), 0);
    const FileBytes list = ReadFileBytes("websites.txt");
    EXPECT_EQ(Texts(0).DescribeFileError(list.error).utf8_string(),
              "Die Datei „websites.txt“ kann nicht gelesen werden: " +
                  InLanguage("Ist ein Verzeichnis", "Is a directory"));
}
