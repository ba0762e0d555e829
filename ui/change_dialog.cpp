#include "ui/change_dialog.h"

#include <algorithm>

#include "res/varn_icon.h"
#include "ui/placement.h"
#include "ui/screen_area.h"
#include "ui/texts.h"

CF::CF(wxWindow* parent, const Texts& texts, const MarkedText& changeText)
    : MyDialog1(parent, wxID_ANY, wxS("Varn"), wxDefaultPosition, wxSize(530, 239),
                wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP) {
    SetIcon(VarnIcon());
    m_changeText = changeText.Plain();
    m_markedText = changeText;
    m_checkBoxWatch->SetLabel(texts.Text(Msg::keepWatching));
    FitMessage();
    // Only now: the dialog's final size decides where its centre goes.
    CentreOverParent(this);
    Bind(wxEVT_CHAR_HOOK, &CF::OnCharHook, this);
}

CF::~CF() {}

// The dialog grows with its message up to a part of the screen that leaves the rest of
// the desktop in view; beyond that, the message scrolls. It never gets smaller than its
// first size, and the user does not resize it.
void CF::FitMessage() {
    const wxRect screen = ScreenAreaOf(this);
    // Long lines wrap at words; a word too long to wrap makes the message scroll sideways.
    // The text is escaped, never taken as a label: an "&" in an address or item is no
    // mnemonic marker, and a "<" starts no markup.
    SetMarkedLabel(m_staticTextMessage, m_markedText, std::min(800, screen.width * 3 / 5));
    m_scrolledMessage->FitInside();
    const wxSize message = m_staticTextMessage->GetBestSize() + wxSize(10, 10);
    const wxSize around = GetSize() - m_scrolledMessage->GetSize();
    const wxSize wanted(std::max(GetSize().x, message.x + around.x + 30),
                        std::max(GetSize().y, message.y + around.y + 30));
    SetSize(std::min(wanted.x, screen.width * 7 / 10), std::min(wanted.y, screen.height * 7 / 10));
    Layout();
    m_scrolledMessage->FitInside();
}

void CF::OnButtonClick(wxCommandEvent&) { Confirm(); }

void CF::Confirm() { EndModal(m_checkBoxWatch->GetValue() ? 1 : 0); }

// Seen before any control, so that a focused check box never takes Return as a click of
// its own; and the dialog has no Cancel button, through which the toolkit maps Escape.
void CF::OnCharHook(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            Confirm();
            break;
        case WXK_ESCAPE:
            Close();
            break;
        default:
            event.Skip();
    }
}
