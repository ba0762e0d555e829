#include "watch/site_check.h"

void SiteChecker::Record(size_t position, std::string_view before, std::string_view now) {
    ChangeList& changes = m_check.changes;
    if (changes.listed.size() < ChangeList::kMaxListed) {
        changes.listed.push_back({position, std::string(before), std::string(now)});
    } else {
        ++changes.unlisted;
    }
}
