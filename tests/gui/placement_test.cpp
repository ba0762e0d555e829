// Where the program's windows open and the icon they carry: every dialog centred over
// its parent, or over the screen while the main window is not shown yet; the items
// window over the main window; long items cut with "…".
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/checklst.h>
#include <wx/display.h>

#include <cstdlib>
#include <memory>

#include "tests/support/gui_test.h"
#include "tests/support/main_window.h"
#include "tests/support/test_server.h"
#include "tests/support/ui_input.h"
#include "tests/support/wait_until.h"
#include "tests/support/window_geometry.h"
#include "ui/change_dialog.h"
#include "ui/failure_dialog.h"
#include "ui/items_window.h"
#include "watch/item_file.h"

namespace {

// Centres within a few pixels: the frame's decorations may differ by a border.
void ExpectCentredOn(const wxRect& window, const wxRect& under, const char* what) {
    const wxPoint a = CentreOf(window);
    const wxPoint b = CentreOf(under);
    EXPECT_LE(std::abs(a.x - b.x), 3)
        << what << ": centre " << a.x << "," << a.y << " over " << b.x << "," << b.y;
    EXPECT_LE(std::abs(a.y - b.y), 3)
        << what << ": centre " << a.x << "," << a.y << " over " << b.x << "," << b.y;
}

wxRect ScreenArea() { return wxDisplay(0u).GetClientArea(); }

class PlacementTest : public GuiTest {
protected:
    // The main window shown away from the screen's corner, so that a window centred
    // over it is not pushed back onto the screen.
    FR* ShownMainWindow(const std::vector<std::string>& sites = {}) {
        FR* frame = OpenMainWindow(sites);
        EXPECT_TRUE(MoveAndWait(frame, wxPoint(300, 250)));
        return frame;
    }
};

}  // namespace

TEST_F(PlacementTest, DialogsAreCentredOverTheShownMainWindowAndTheFailureListCarriesTheIcon) {
    FR* frame = ShownMainWindow();
    CF change(frame, frame->m_messages, wxString::FromUTF8("Änderungen gefunden"));
    ExpectCentredOn(change.GetScreenRect(), frame->GetScreenRect(), "change dialog");
    FailureDialog failures(frame, "Varnwatch", "1 Website konnte nicht abgerufen werden:\n");
    ExpectCentredOn(failures.GetScreenRect(), frame->GetScreenRect(), "failure list");
    ASSERT_EQ(failures.GetIcons().GetIconCount(), 1u);
    EXPECT_EQ(failures.GetIcons().GetIconByIndex(0).GetWidth(), 44);
}

TEST_F(PlacementTest, BeforeTheMainWindowIsShownDialogsAreCentredOnTheScreen) {
    // As in the first pass, which runs while the main window is still hidden.
    std::unique_ptr<FR> frame(new FR);
    ASSERT_FALSE(frame->IsShown());
    CF change(frame.get(), frame->m_messages, wxString::FromUTF8("Änderungen gefunden"));
    ExpectCentredOn(change.GetScreenRect(), ScreenArea(), "change dialog");
    FailureDialog failures(frame.get(), "Varnwatch", "1 Website konnte nicht abgerufen werden:\n");
    ExpectCentredOn(failures.GetScreenRect(), ScreenArea(), "failure list");
}

TEST_F(PlacementTest, BoxesTheToolkitMakesTakeTheProgramIcon) {
    std::unique_ptr<FR> frame(new FR);
    // Message boxes and the about box set no icon of their own: they take the default.
    GList* icons = gtk_window_get_default_icon_list();
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(GDK_PIXBUF(icons->data)), 44);
    g_list_free(icons);
}

TEST_F(PlacementTest, TheItemsWindowOpensOverTheMainWindowAndCutsLongItemsWithAnEllipsis) {
    TestServer server;
    const std::string site = server.Url("/p");
    server.SetPage("/p", "<p>kurz</p>");
    FR* frame = ShownMainWindow({site});
    WriteBytes(ItemFileName(site), "1kurz\n0" + std::string(600, 'x') + " ende\n");
    SendButtonClick(frame->m_buttonItems);
    SS* items = nullptr;
    WaitUntil([&] { return (items = ShownItemsWindow()) != nullptr; });
    ASSERT_NE(items, nullptr);
    ExpectCentredOn(items->GetScreenRect(), frame->GetScreenRect(), "items window");

    // The text column keeps to the list's width, and what does not fit ends in "…".
    auto* list = items->m_checkListItems;
    GtkTreeView* view = GTK_TREE_VIEW(list->m_treeview);
    GtkTreeViewColumn* text =
        gtk_tree_view_get_column(view, static_cast<gint>(gtk_tree_view_get_n_columns(view)) - 1);
    GdkRectangle visible;
    gtk_tree_view_get_visible_rect(view, &visible);
    EXPECT_GT(gtk_tree_view_column_get_width(text), 100);
    EXPECT_LE(gtk_tree_view_column_get_x_offset(text) + gtk_tree_view_column_get_width(text),
              visible.width);
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(text));
    ASSERT_NE(cells, nullptr);
    PangoEllipsizeMode mode = PANGO_ELLIPSIZE_NONE;
    g_object_get(cells->data, "ellipsize", &mode, nullptr);
    g_list_free(cells);
    EXPECT_EQ(mode, PANGO_ELLIPSIZE_END);
}
