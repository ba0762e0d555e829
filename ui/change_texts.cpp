// What changed on a site, as the change dialog says it.
#include <algorithm>

#include "ui/display_text.h"
#include "ui/texts.h"
#include "watch/shown_address.h"
#include "watch/site_check.h"

namespace {

// The change dialog shows the position asked about and this many less one other changed
// positions; the history keeps them all.
constexpr size_t kChangesShown = 50;

// A character that `text` does not hold, to stand in for a placeholder's marked text.
wxString StandInFor(const wxString& text) {
    wxUniChar candidate(0xFFFF);
    while (text.find(candidate) != wxString::npos) candidate = wxUniChar(candidate.GetValue() - 1);
    return wxString(candidate);
}

}  // namespace

std::pair<MarkedText, MarkedText> Texts::DescribeChange(const std::string& before,
                                                        const std::string& now) const {
    const wxString shownNow = ItemToDisplay(now);
    // A position that held nothing: all of it is new.
    if (before.empty()) {
        MarkedText all;
        all.Add(shownNow, true);
        return {MarkedText(Text(Msg::noItem)), all};
    }
    return MarkChangedWords(ItemToDisplay(before), shownNow);
}

MarkedText Texts::DescribeChanges(const std::string& address, const ChangeList& changes) const {
    const ItemChange& asked = changes.listed.front();
    const auto [askedBefore, askedNow] = DescribeChange(asked.before, asked.now);
    // The message's placeholders are filled as always; the marked item goes where the
    // stand-in for it ended up.
    const wxString shownAddress = BytesToDisplay(ShownAddress(address));
    const wxString standIn = StandInFor(shownAddress);
    const wxString notice = Message(Msg::changeFound, shownAddress, standIn);
    MarkedText text;
    size_t start = 0;
    for (size_t at; (at = notice.find(standIn, start)) != wxString::npos; start = at + 1) {
        text.Add(notice.substr(start, at - start));
        text += askedNow;
    }
    text.Add(notice.substr(start));
    text.Add(Text(Msg::beforeHeading) + wxS("\n"));
    text += askedBefore;
    text.Add(wxS("\n"));
    if (changes.listed.size() > 1) {
        text.Add(wxS("\n") + Text(Msg::otherChanges) + wxS("\n"));
        const size_t shown = std::min(changes.listed.size(), kChangesShown);
        for (size_t i = 1; i < shown; ++i) {
            const auto [before, now] =
                DescribeChange(changes.listed[i].before, changes.listed[i].now);
            text += before;
            text.Add(Text(Msg::arrow));
            text += now;
            text.Add(wxS("\n"));
        }
        const size_t rest = changes.listed.size() - shown + changes.unlisted;
        if (rest > 0) text.Add(Message(Msg::andMore, wxString::Format("%zu", rest)) + wxS("\n"));
    }
    return text;
}
