#include "watch/site_check.h"

#include "watch/normalise.h"

void SiteCheck::Answer(bool keepWatching) {
    if (changes.empty()) return;
    lines[changes.listed.front().position][0] = keepWatching ? '1' : '0';
}

SiteCheck CheckSiteItems(const std::vector<std::string>& storedLines, const NextItem& nextItem,
                         bool newSite) {
    SiteCheck check;
    std::string item;
    bool inCode = false;
    for (size_t position = 0; nextItem(item, inCode); ++position) {
        const std::string normalised = NormaliseItem(std::move(item));
        const bool stored = position < storedLines.size() && !storedLines[position].empty();
        const std::string none(1, inCode ? '0' : '1');
        const std::string& line = stored ? storedLines[position] : none;

        // The whole stored line is searched, flag included: an item that is part of
        // the old text does not count as changed.
        const bool changed =
            !newSite && line[0] == '1' && line.find(normalised) == std::string::npos;
        if (changed) {
            if (check.changes.listed.size() < ChangeList::kMaxListed) {
                check.changes.listed.push_back(
                    {position, stored ? line.substr(1) : "", normalised});
            } else {
                ++check.changes.unlisted;
            }
        }
        check.lines.push_back(line.substr(0, 1) + normalised);
        inCode = false;
    }
    return check;
}
