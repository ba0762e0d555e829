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

// The pass runs on time whatever window is open: what it finds waits for the user.
void FR::OnTimer(wxTimerEvent&) {
    if (m_watch.Tick()) RunDueWork();
    SetStatusText(
        Message(Msg::countdown, TwoDigits(m_watch.MinutesLeft()), TwoDigits(m_watch.SecondsLeft())),
        0);
}
