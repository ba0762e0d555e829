#include "ui/label_mnemonic.h"

#include <gtk/gtk.h>
#include <wx/stattext.h>

void MarkLabelFor(wxStaticText& label, wxWindow& target) {
    label.SetLabel(wxS("&") + label.GetLabelText());
    // The toolkit ties no label to a control. GTK's own tie would need the control's
    // inner widget (a list's is inside a scrolling window); the toolkit's focus knows
    // its controls as they are. Both live and go with the same panel.
    if (!GTK_IS_LABEL(label.GetHandle())) return;
    g_signal_connect(label.GetHandle(), "mnemonic-activate",
                     G_CALLBACK(+[](GtkWidget*, gboolean, wxWindow* control) -> gboolean {
                         control->SetFocus();
                         return TRUE;
                     }),
                     &target);
}
