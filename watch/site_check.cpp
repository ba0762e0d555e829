#include "watch/site_check.h"

#include "watch/normalise.h"

void SiteCheck::Answer(bool keepWatching) {
    if (askedFlag < bytes.size()) bytes[askedFlag] = keepWatching ? '1' : '0';
}

SiteCheck CheckSiteItems(const std::vector<std::string_view>& storedLines, const NextItem& nextItem,
                         bool newSite, size_t expectedBytes) {
    SiteCheck check;
    check.bytes.reserve(expectedBytes);
    std::string item;
    bool inCode = false;
    for (size_t position = 0; nextItem(item, inCode); ++position) {
        const std::string normalised = NormaliseItem(std::move(item));
        const bool stored = position < storedLines.size() && !storedLines[position].empty();
        const char none[] = {inCode ? '0' : '1', '\0'};
        const std::string_view line = stored ? storedLines[position] : std::string_view(none, 1);

        // The whole stored line is searched, flag included: an item that is part of
        // the old text does not count as changed.
        const bool changed =
            !newSite && line[0] == '1' && line.find(normalised) == std::string_view::npos;
        if (changed) {
            if (check.changes.empty()) check.askedFlag = check.bytes.size();
            if (check.changes.listed.size() < ChangeList::kMaxListed) {
                check.changes.listed.push_back(
                    {position, stored ? std::string(line.substr(1)) : std::string(), normalised});
            } else {
                ++check.changes.unlisted;
            }
        }
        check.bytes += line[0];
        check.bytes += normalised;
        check.bytes += '\n';
        inCode = false;
    }
    return check;
}
