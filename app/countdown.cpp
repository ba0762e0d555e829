// The countdown to the next pass in the status bar: 59:59 down to 00:01, with 60 in
// the seconds place instead of 00, then a pass.
#include "app/main_frame.h"

namespace {

wxString TwoDigits(int value) {
    wxString text = wxString::Format("%ld", static_cast<long>(value));
    if (text.length() == 1) text.Prepend("0");
    return text;
}

}  // namespace

void FR::OnTimer(wxTimerEvent&) {
    --m_secondsLeft;
    if (m_secondsLeft == 0) {
        --m_minutesLeft;
        m_secondsLeft = 60;
    }
    if (m_minutesLeft == -1) {
        Search();
        m_minutesLeft = 59;
    }
    const wxString none;
    SetStatusText(Message(6, TwoDigits(m_minutesLeft), TwoDigits(m_secondsLeft), none, none), 0);
}
