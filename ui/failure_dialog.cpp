#include "ui/failure_dialog.h"

#include <algorithm>

#include "res/varn_icon.h"
#include "ui/placement.h"
#include "ui/screen_area.h"

namespace {

// Room for the text's lines and its longest line, up to a part of the screen that
// leaves the rest of the desktop in view; the text scrolls beyond that. Lines are
// counted, not measured: measuring thousands of them would cost what the scrolling
// text saves.
wxSize FittingSize(const wxString& text, wxWindow* textWindow, const wxRect& screen) {
    size_t lines = 1;
    size_t longest = 0;
    size_t current = 0;
    for (wxUniChar c : text) {
        if (c == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else {
            ++current;
        }
    }
    longest = std::max(longest, current);
    const int charWidth = textWindow->GetCharWidth();
    const int lineHeight = textWindow->GetCharHeight() + 2;
    // Frame, margins, scroll bar and the button row.
    const wxSize chrome(60, 110);
    const int width =
        std::clamp(static_cast<int>(std::min<size_t>(longest, 400)) * charWidth + chrome.x, 420,
                   std::max(420, screen.width * 4 / 5));
    const int height =
        std::clamp(static_cast<int>(std::min<size_t>(lines, 2000)) * lineHeight + chrome.y, 200,
                   std::max(200, screen.height * 3 / 5));
    return wxSize(width, height);
}

}  // namespace

FailureDialog::FailureDialog(wxWindow* parent, const wxString& caption, const wxString& failures)
    : FailureDialogLayout(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
                          wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_textCtrlFailures->ChangeValue(failures);
    m_textCtrlFailures->SetInsertionPoint(0);
    SetIcon(VarnIcon());
    // Shrunk by the user, the list keeps a few lines of text and its button; below its
    // controls' room GTK would lay them out in negative space.
    m_textCtrlFailures->SetMinSize(FromDIP(wxSize(240, 60)));
    SetMinClientSize(GetSizer()->GetMinSize());
    SetSize(FittingSize(failures, m_textCtrlFailures, ScreenAreaOf(this)));
    CentreOverParent(this);
    m_button->SetFocus();
}
