#include "ui/placement.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <utility>

void CentreOverParent(wxTopLevelWindow* window) {
    // The toolkit would centre on a hidden parent's nominal place, the screen's corner.
    const wxWindow* parent = window->GetParent();
    window->Centre(parent != nullptr && parent->IsShownOnScreen() ? wxBOTH
                                                                  : wxBOTH | wxCENTRE_ON_SCREEN);
}

namespace {

// Set on the window's widget while the server has it mapped.
constexpr char kMappedKey[] = "varnwatch-mapped";

gboolean SetMapped(GtkWidget* widget, GdkEvent* event, gpointer) {
    g_object_set_data(G_OBJECT(widget), kMappedKey,
                      GINT_TO_POINTER(event->type == GDK_MAP ? 1 : 0));
    return FALSE;
}

struct PlacedCall {
    std::function<void()> placed;
    gulong handler = 0;
};

gboolean OnMapped(GtkWidget* widget, GdkEvent*, gpointer data) {
    auto* call = static_cast<PlacedCall*>(data);
    // Disconnecting frees `call`: what it holds is taken first.
    std::function<void()> placed = std::move(call->placed);
    g_signal_handler_disconnect(widget, call->handler);
    placed();
    return FALSE;
}

}  // namespace

void TrackPlacement(wxTopLevelWindow* window) {
    // The map notice is the server's, unlike the toolkit's own idea of being shown; the
    // manager's notice of where it put the window comes before it.
    g_signal_connect(window->m_widget, "map-event", G_CALLBACK(SetMapped), nullptr);
    g_signal_connect(window->m_widget, "unmap-event", G_CALLBACK(SetMapped), nullptr);
}

bool IsPlacedOnScreen(wxTopLevelWindow* window) {
    return window->IsShown() &&
           g_object_get_data(G_OBJECT(window->m_widget), kMappedKey) != nullptr;
}

void WhenPlacedOnScreen(wxTopLevelWindow* window, std::function<void()> placed) {
    auto* call = new PlacedCall{std::move(placed), 0};
    call->handler = g_signal_connect_data(
        window->m_widget, "map-event", G_CALLBACK(OnMapped), call,
        [](gpointer data, GClosure*) { delete static_cast<PlacedCall*>(data); }, GConnectFlags(0));
}
