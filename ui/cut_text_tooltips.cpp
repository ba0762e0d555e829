#include "ui/cut_text_tooltips.h"

#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/statusbr.h>

#include <memory>

namespace {

// Room the cell renderer keeps around its text, and some to spare: near the edge a
// tooltip does no harm, a text cut without one does.
constexpr int kCellPadding = 8;

bool IsWiderThan(wxWindow* window, const wxString& text, int width) {
    wxFont bold = window->GetFont();
    bold.MakeBold();
    int textWidth = 0, textHeight = 0;
    window->GetTextExtent(text, &textWidth, &textHeight, nullptr, nullptr, &bold);
    return textWidth > width;
}

struct CellTooltips {
    wxDataViewCtrl* list;
    CellText textOf;
};

gboolean OnCellTooltip(GtkWidget* widget, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip,
                       CellTooltips* tips) {
    GtkTreeView* view = GTK_TREE_VIEW(widget);
    GtkTreePath* path = nullptr;
    if (!gtk_tree_view_get_tooltip_context(view, &x, &y, keyboard, nullptr, &path, nullptr)) {
        return FALSE;
    }
    // The tooltip context tells the row only; the column is the one under the pointer
    // (whose place the context has made the tree's own), or the keyboard's.
    GtkTreeViewColumn* column = nullptr;
    if (keyboard) {
        gtk_tree_view_get_cursor(view, nullptr, &column);
    } else {
        gtk_tree_view_get_path_at_pos(view, x, y, nullptr, &column, nullptr, nullptr);
    }
    gboolean shown = FALSE;
    const int row = gtk_tree_path_get_indices(path)[0];
    for (unsigned i = 0; column != nullptr && row >= 0 && i < tips->list->GetColumnCount(); ++i) {
        wxDataViewColumn* wxColumn = tips->list->GetColumn(i);
        if (GTK_TREE_VIEW_COLUMN(wxColumn->GetGtkHandle()) != column) continue;
        const wxString text = tips->textOf(static_cast<unsigned>(row), wxColumn->GetModelColumn());
        GdkRectangle cell;
        gtk_tree_view_get_cell_area(view, path, column, &cell);
        if (!text.empty() && IsWiderThan(tips->list, text, cell.width - kCellPadding)) {
            gtk_tooltip_set_text(tooltip, text.utf8_str());
            gtk_tree_view_set_tooltip_cell(view, tooltip, path, column, nullptr);
            shown = TRUE;
        }
        break;
    }
    gtk_tree_path_free(path);
    return shown;
}

struct FieldTooltip {
    wxStatusBar* bar;
    int field;
};

gboolean OnFieldTooltip(GtkWidget*, gint x, gint y, gboolean, GtkTooltip* tooltip,
                        FieldTooltip* tip) {
    wxRect rect;
    if (!tip->bar->GetFieldRect(tip->field, rect) || !rect.Contains(x, y)) return FALSE;
    const wxString text = tip->bar->GetStatusText(tip->field);
    if (text.empty() || !IsWiderThan(tip->bar, text, rect.width - kCellPadding)) return FALSE;
    gtk_tooltip_set_text(tooltip, text.utf8_str());
    GdkRectangle area{rect.x, rect.y, rect.width, rect.height};
    // The tooltip stays while the pointer is in the field, and is asked anew outside it.
    gtk_tooltip_set_tip_area(tooltip, &area);
    return TRUE;
}

template <typename Data>
void FreeData(gpointer data, GClosure*) {
    delete static_cast<Data*>(data);
}

}  // namespace

void ShowCutCellsAsTooltips(wxDataViewCtrl* list, CellText textOf) {
    GtkWidget* view = list->GtkGetTreeView();
    gtk_widget_set_has_tooltip(view, TRUE);
    g_signal_connect_data(view, "query-tooltip", G_CALLBACK(OnCellTooltip),
                          new CellTooltips{list, std::move(textOf)}, FreeData<CellTooltips>,
                          GConnectFlags(0));
}

void ShowCutFieldAsTooltip(wxStatusBar* bar, int field) {
    gtk_widget_set_has_tooltip(bar->m_widget, TRUE);
    g_signal_connect_data(bar->m_widget, "query-tooltip", G_CALLBACK(OnFieldTooltip),
                          new FieldTooltip{bar, field}, FreeData<FieldTooltip>, GConnectFlags(0));
}
