// The about box: the toolkit's own, which on this desktop is a window beside the main
// window rather than a modal box. One is shown at a time, and it goes with the main
// window.
#include <gtk/gtk.h>
#include <wx/aboutdlg.h>

#include <string_view>

#include "app/licence_text.h"
#include "app/main_frame.h"
#include "res/varn_icon.h"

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

wxAboutDialogInfo FR::AboutInfo() const {
    wxAboutDialogInfo info;
    info.SetIcon(VarnIcon());
    info.SetName(Text(Msg::programName));
    info.SetVersion(m_version);
    info.SetDescription(Text(Msg::description));
    info.SetCopyright(CopyrightOf(LicenceText()));
    info.SetLicence(wxString::FromUTF8(LicenceText()));
    return info;
}

void FR::OnInfo(wxCommandEvent&) {
    // A second Info brings the open box to the front instead of stacking another.
    if (GtkWidget* open = ShownAboutBox()) {
        gtk_window_present(GTK_WINDOW(open));
        return;
    }
    m_focusKeeper.Leave(&kAboutBox);
    wxAboutBox(AboutInfo(), this);
    GtkWidget* shown = ShownAboutBox();
    if (shown == nullptr) {
        m_focusKeeper.Return(&kAboutBox);
        return;
    }
    // The toolkit destroys the box when it is closed.
    g_signal_connect_swapped(shown, "destroy",
                             G_CALLBACK(+[](FR* frame) { frame->AboutBoxClosed(); }), this);
}

void FR::AboutBoxClosed() { m_focusKeeper.Return(&kAboutBox); }

void FR::CloseAboutBox() {
    GtkWidget* shown = ShownAboutBox();
    if (shown == nullptr) return;
    g_signal_handlers_disconnect_by_data(shown, this);
    // The toolkit forgets its box when the box answers; destroying it behind the
    // toolkit's back would leave it holding a dead window for the next Info.
    gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_CLOSE);
}
