#include "ui/uniform_rows.h"

#include <gtk/gtk.h>
#include <wx/checklst.h>

void UseUniformRows(wxCheckListBox* list, int textWidth) {
    GtkTreeView* view = GTK_TREE_VIEW(list->m_treeview);
    // Fixed heights need every column of fixed width: the tick box, then the text.
    const guint columns = gtk_tree_view_get_n_columns(view);
    for (guint i = 0; i < columns; ++i) {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(view, static_cast<gint>(i));
        gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
        if (i + 1 == columns) gtk_tree_view_column_set_fixed_width(column, textWidth);
    }
    gtk_tree_view_set_fixed_height_mode(view, TRUE);
}

void ClearRowsAtOnce(wxCheckListBox* list) {
    GtkTreeView* view = GTK_TREE_VIEW(list->m_treeview);
    GtkTreeModel* rows = gtk_tree_view_get_model(view);
    if (rows == nullptr) return;
    // The view may hold the only reference to its rows.
    g_object_ref(rows);
    gtk_tree_view_set_model(view, nullptr);
    gtk_list_store_clear(GTK_LIST_STORE(rows));
    gtk_tree_view_set_model(view, rows);
    g_object_unref(rows);
}
