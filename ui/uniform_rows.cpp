/*
 * Sets up the GTK tree view behind a wxCheckListBox through the port's m_treeview member.
 * UseUniformRows fixes every column's sizing, lets the last column stretch and end in an ellipsis,
 * and attaches a tooltip handler. ClearRowsAtOnce empties the list's store while it is detached
 * from the view.
 */
#include "ui/uniform_rows.h"

#include <gtk/gtk.h>
#include <wx/checklst.h>

namespace {

// The tooltip of the row under the pointer: its whole text, when the row cuts it.
gboolean OnQueryTooltip(GtkWidget* widget, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip,
                        wxCheckListBox* list) {
    GtkTreeView* view = GTK_TREE_VIEW(widget);
    GtkTreeModel* model = nullptr;
    GtkTreePath* path = nullptr;
    // Turns the pointer into bin-window coordinates and fails when no row lies under it; on
    // success `path` is ours to free.
    if (!gtk_tree_view_get_tooltip_context(view, &x, &y, keyboard, &model, &path, nullptr)) {
        return FALSE;
    }
    // The list is flat, so the path's first index is the row.
    const int row = gtk_tree_path_get_indices(path)[0];
    // The text column is always the last, after the tick box.
    GtkTreeViewColumn* textColumn =
        gtk_tree_view_get_column(view, static_cast<gint>(gtk_tree_view_get_n_columns(view)) - 1);
    GdkRectangle cell;
    gtk_tree_view_get_cell_area(view, path, textColumn, &cell);
    gboolean shown = FALSE;
    if (row >= 0 && static_cast<unsigned>(row) < list->GetCount()) {
        const wxString text = list->GetString(row);
        // Only a row whose text is wider than its cell gets a tooltip; one that fits shows none.
        if (list->GetTextExtent(text).x > cell.width) {
            gtk_tooltip_set_text(tooltip, text.utf8_str());
            // The tooltip is tied to this cell, so moving to another row asks again.
            gtk_tree_view_set_tooltip_cell(view, tooltip, path, textColumn, nullptr);
            shown = TRUE;
        }
    }
    gtk_tree_path_free(path);
    return shown;
}

}  // namespace

void UseUniformRows(wxCheckListBox* list) {
    GtkTreeView* view = GTK_TREE_VIEW(list->m_treeview);
    // Fixed heights need every column of fixed width: the tick box, then the text, which
    // takes whatever width the list has.
    const guint columns = gtk_tree_view_get_n_columns(view);
    for (guint i = 0; i < columns; ++i) {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(view, static_cast<gint>(i));
        gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
        if (i + 1 != columns) continue;
        // A width of 1 with expand set lets the width follow the list, not the longest text.
        gtk_tree_view_column_set_fixed_width(column, 1);
        gtk_tree_view_column_set_expand(column, TRUE);
        GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
        for (GList* cell = cells; cell != nullptr; cell = cell->next) {
            if (GTK_IS_CELL_RENDERER_TEXT(cell->data)) {
                g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
            }
        }
        g_list_free(cells);
    }
    gtk_tree_view_set_fixed_height_mode(view, TRUE);
    gtk_widget_set_has_tooltip(GTK_WIDGET(view), TRUE);
    // The list is passed as the handler's data, which gives it the row texts.
    g_signal_connect(view, "query-tooltip", G_CALLBACK(OnQueryTooltip), list);
}

void ClearRowsAtOnce(wxCheckListBox* list) {
    GtkTreeView* view = GTK_TREE_VIEW(list->m_treeview);
    GtkTreeModel* rows = gtk_tree_view_get_model(view);
    // Without a model there is nothing to clear.
    if (rows == nullptr) return;
    // The view may hold the only reference to its rows.
    g_object_ref(rows);
    // Detached, the store's clearing notifies no view row by row.
    gtk_tree_view_set_model(view, nullptr);
    gtk_list_store_clear(GTK_LIST_STORE(rows));
    // The same, now empty store goes back, so later rows land in it.
    gtk_tree_view_set_model(view, rows);
    // Drops our extra reference, leaving the view's.
    g_object_unref(rows);
}
