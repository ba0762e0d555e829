#include "ui/change_dialog.h"

#include "app/main_frame.h"
#include "res/varn_icon.h"

CF::CF(FR* frame, const wxString& changeText)
    : MyDialog1(frame, wxID_ANY, wxS("Varn"), wxDefaultPosition, wxSize(530, 239),
                wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP) {
    SetIcon(VarnIcon());
    m_frame = frame;
    m_changeText = changeText;
    // As text, not as a label: an "&" in an address or item is no mnemonic marker.
    m_staticTextMessage->SetLabelText(m_changeText);
    m_checkBoxWatch->SetLabel(m_frame->Text(7));
    Bind(wxEVT_CHAR_HOOK, &CF::OnCharHook, this);
}

CF::~CF() {}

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
