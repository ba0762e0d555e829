/*
 * Builds the shown texts from the message and reason tables that Fill loads for one language.
 * Message looks up an entry and fills its placeholders, and the Describe methods join several
 * entries into one line. Fill (or the language constructor) must run before any lookup.
 */
#include "ui/texts.h"

#include "ui/shown_time.h"
#include "watch/site_state.h"

namespace {

// Pads a single digit with a zero: 7 gives "07", while 12 and 60 stay as they are.
wxString TwoDigits(int value) {
    wxString text = wxString::Format("%ld", static_cast<long>(value));
    if (text.length() == 1) text.Prepend("0");
    return text;
}

}  // namespace

void Texts::Fill(int language) {
    m_language = language;
    FillMessageTable(m_messages, language);
    FillReasonTable(m_reasons, language);
}

wxString Texts::Message(Msg name, const wxString& a1, const wxString& a2, const wxString& a3,
                        const wxString& a4) const {
    return FillPlaceholders(m_messages[Index(name)], a1, a2, a3, a4);
}

wxString FillPlaceholders(wxString text, const wxString& a1, const wxString& a2, const wxString& a3,
                          const wxString& a4) {
    text.Replace(wxS("%1%"), a1);
    text.Replace(wxS("%2%"), a2);
    text.Replace(wxS("%3%"), a3);
    text.Replace(wxS("%4%"), a4);
    return text;
}

// 59:59 down to 00:01, with 60 in the seconds place instead of 00.
wxString Texts::Countdown(int minutes, int seconds) const {
    // For example (4, 7) puts "04" into %1% and "07" into %2%.
    return Message(Msg::countdown, TwoDigits(minutes), TwoDigits(seconds));
}

wxString Texts::DescribeOutcome(const SiteState& state) const {
    // Formatted once for every case, though only changed and newSite use it.
    const wxString count = wxString::Format("%zu", state.count);
    switch (state.outcome) {
        case SiteOutcome::unchanged:
            return Text(Msg::unchanged);
        case SiteOutcome::changed:
            return Message(Msg::changedItems, count);
        case SiteOutcome::newSite:
            return Message(Msg::newSite, count);
        case SiteOutcome::failed:
            break;
    }
    // Reached for failed and for any value outside the listed cases, so such a state reads as a
    // failed download followed by its reason.
    return Text(Msg::downloadFailed) + wxS(" ") + DescribeReason(state.failure);
}

wxString Texts::DescribeState(const SiteState& state) const {
    return Text(Msg::checked) + wxS(" ") + ShownTime(state.checked) + wxS(": ") +
           DescribeOutcome(state);
}
