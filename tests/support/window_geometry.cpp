#include "tests/support/window_geometry.h"

#include <gtk/gtk.h>

#include "tests/support/wait_until.h"

bool MoveAndWait(wxTopLevelWindow* window, wxPoint place) {
    window->Move(place);
    // The frame as the X server has it, decorations included: where the window manager
    // put it, which is what it places a window over. The toolkit's own position may go
    // by its guess of the decorations and stay a few pixels off.
    return WaitUntil([&] {
        GdkWindow* shown = gtk_widget_get_window(window->GetHandle());
        if (shown == nullptr) return false;
        GdkRectangle frame;
        gdk_window_get_frame_extents(shown, &frame);
        return wxPoint(frame.x, frame.y) == place;
    });
}
