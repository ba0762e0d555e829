// The whole failure list of a pass: how many sites failed, then each site's lines, a
// blank line between sites, so that the list reads as a list.
#include "app/main_frame.h"
#include "watch/search_pass.h"

wxString FR::DescribeFailures(const std::vector<FailedSite>& failed) const {
    if (failed.empty()) return wxString();
    wxString text = failed.size() == 1
                        ? Text(Msg::oneFailed)
                        : Message(Msg::manyFailed, wxString::Format("%zu", failed.size()));
    text += wxS("\n");
    for (const FailedSite& site : failed) text += wxS("\n") + DescribeFailure(site);
    return text;
}
