#include "ui/about_box.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string_view>

#include "res/varn_icon.h"
#include "ui/focus_keeper.h"
#include "ui/licence_text.h"
#include "ui/texts.h"

namespace {

// What the focus keeper remembers the about box by.
const char kAboutBox = 0;

// The copyright line of the licence: "Copyright (c) <year> <holders>".
wxString CopyrightOf(std::string_view licence) {
    size_t start = 0;
    while (start < licence.size()) {
        const size_t end = std::min(licence.find('\n', start), licence.size());
        const std::string_view line = licence.substr(start, end - start);
        if (line.starts_with("Copyright")) return wxString::FromUTF8(line.data(), line.size());
        start = end + 1;
    }
    return wxString();
}

// The about box that is on screen, if there is one.
GtkWidget* ShownAboutBox() {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = windows; item != nullptr && found == nullptr; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        if (GTK_IS_ABOUT_DIALOG(window) && gtk_widget_get_visible(window)) found = window;
    }
    g_list_free(windows);
    return found;
}

}  // namespace

wxAboutDialogInfo AboutInfo(const Texts& texts, const wxString& version) {
    wxAboutDialogInfo info;
    info.SetIcon(VarnIcon());
    info.SetName(texts.Text(Msg::programName));
    info.SetVersion(version);
    info.SetDescription(texts.Text(Msg::description));
    info.SetCopyright(CopyrightOf(LicenceText()));
    info.SetLicence(wxString::FromUTF8(LicenceText()));
    return info;
}

void AboutBox::Show(wxWindow* parent, const wxAboutDialogInfo& info) {
    // A second Info brings the open box to the front instead of stacking another.
    if (GtkWidget* open = ShownAboutBox()) {
        gtk_window_present(GTK_WINDOW(open));
        return;
    }
    m_focusKeeper.Leave(&kAboutBox);
    wxAboutBox(info, parent);
    GtkWidget* shown = ShownAboutBox();
    if (shown == nullptr) {
        m_focusKeeper.Return(&kAboutBox);
        return;
    }
    // Return closes the box, as in the program's other boxes: its close button is the
    // default and has the keyboard (GTK gives it to the first button, "Lizenz").
    if (GtkWidget* close =
            gtk_dialog_get_widget_for_response(GTK_DIALOG(shown), GTK_RESPONSE_DELETE_EVENT)) {
        gtk_widget_set_can_default(close, TRUE);
        gtk_widget_grab_default(close);
        gtk_widget_grab_focus(close);
    }
    // The toolkit destroys the box when it is closed.
    g_signal_connect_swapped(shown, "destroy", G_CALLBACK(+[](AboutBox* box) { box->Closed(); }),
                             this);
}

void AboutBox::Closed() { m_focusKeeper.Return(&kAboutBox); }

void AboutBox::Close() {
    GtkWidget* shown = ShownAboutBox();
    if (shown == nullptr) return;
    g_signal_handlers_disconnect_by_data(shown, this);
    // The toolkit forgets its box when the box answers; destroying it behind the
    // toolkit's back would leave it holding a dead window for the next Info.
    gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_CLOSE);
}
