#include "watch/site_check.h"

#include "watch/item_file.h"
#include "watch/normalise.h"

void SiteCheck::Answer(bool keepWatching) {
    if (askedFlag < bytes.size()) bytes[askedFlag] = keepWatching ? '1' : '0';
}

char SiteChecker::Judge(std::string_view storedLine, bool inCode, std::string_view normalised,
                        size_t flagAt) {
    const size_t position = m_position++;
    const ItemLine stored = ItemLineForPass(storedLine, inCode ? '0' : '1');
    const char none[] = {stored.flag, '\0'};
    const std::string_view line = storedLine.empty() ? std::string_view(none, 1) : storedLine;

    // The whole stored line is searched, flag included (an empty line as the flag it
    // takes): an item that is part of the old text does not count as changed.
    // Mostly the line holds the very item behind its flag.
    const bool changed = !m_newSite && stored.watched() && stored.text != normalised &&
                         line.find(normalised) == std::string_view::npos;
    if (changed) {
        ChangeList& changes = m_check.changes;
        if (changes.empty()) m_check.askedFlag = flagAt;
        if (changes.listed.size() < ChangeList::kMaxListed) {
            changes.listed.push_back({position, std::string(stored.text), std::string(normalised)});
        } else {
            ++changes.unlisted;
        }
    }
    return stored.flag;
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
    return check;
}
