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

}  // namespace

wxString Texts::DescribeChanges(const std::string& address, const ChangeList& changes) const {
    const auto before = [this](const ItemChange& change) {
        return change.before.empty() ? Text(Msg::noItem) : ItemToDisplay(change.before);
    };
    const ItemChange& asked = changes.listed.front();
    wxString text =
        Message(Msg::changeFound, BytesToDisplay(ShownAddress(address)), ItemToDisplay(asked.now));
    text += Text(Msg::beforeHeading) + wxS("\n") + before(asked) + wxS("\n");
    if (changes.listed.size() > 1) {
        text += wxS("\n") + Text(Msg::otherChanges) + wxS("\n");
        const size_t shown = std::min(changes.listed.size(), kChangesShown);
        for (size_t i = 1; i < shown; ++i) {
            const ItemChange& change = changes.listed[i];
            text += before(change) + Text(Msg::arrow) + ItemToDisplay(change.now) + wxS("\n");
        }
        const size_t rest = changes.listed.size() - shown + changes.unlisted;
        if (rest > 0) {
            text += Message(Msg::andMore, wxString::Format("%zu", rest)) + wxS("\n");
        }
    }
    return text;
}
