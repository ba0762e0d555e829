#include "watch/site_check.h"

#include "watch/normalise.h"

void SiteCheck::Answer(bool keepWatching) {
    if (askedFlag < bytes.size()) bytes[askedFlag] = keepWatching ? '1' : '0';
}

void SiteChecker::Record(size_t position, std::string_view before, std::string_view now,
                         size_t flagAt) {
    ChangeList& changes = m_check.changes;
    if (changes.empty()) m_check.askedFlag = flagAt;
    if (changes.listed.size() < ChangeList::kMaxListed) {
        changes.listed.push_back({position, std::string(before), std::string(now)});
    } else {
        ++changes.unlisted;
    }
}

SiteCheck CheckSiteItems(const std::vector<std::string_view>& storedLines, const NextItem& nextItem,
                         bool newSite, size_t expectedBytes) {
    SiteCheck check;
    check.bytes.reserve(expectedBytes);
    SiteChecker checker(check, newSite);
    // One buffer for every item: a big page has millions of them.
    std::string item;
    bool inCode = false;
    for (size_t position = 0; nextItem(item, inCode); ++position) {
        NormaliseInPlace(item);
        const std::string_view line =
            position < storedLines.size() ? storedLines[position] : std::string_view();
        check.bytes += checker.Judge(line, inCode, item, check.bytes.size());
        check.bytes += item;
        check.bytes += '\n';
        inCode = false;
    }
    check.items = checker.Positions();
    return check;
}
