#include "watch/site_check.h"

#include "watch/normalise.h"

std::vector<std::string> CheckSiteItems(const std::vector<std::string>& storedLines,
                                        const std::function<bool(std::string&)>& nextItem,
                                        bool newSite, const SiteCheckCallbacks& callbacks) {
    std::vector<std::string> newLines;
    bool alerted = false;
    std::string item;
    for (size_t position = 0; nextItem(item); ++position) {
        if (callbacks.beforeItem) callbacks.beforeItem();
        const std::string normalised = NormaliseItem(std::move(item));
        std::string stored(1, '1');
        if (position < storedLines.size() && !storedLines[position].empty()) {
            stored = storedLines[position];
        }

        // The whole stored line is searched, flag included: an item that is part of
        // the old text does not count as changed.
        const bool changed = !newSite && stored[0] == '1' &&
                             stored.find(normalised) == std::string::npos && !alerted;
        if (changed) {
            alerted = true;
            stored[0] = callbacks.askKeepWatching(normalised) ? '1' : '0';
        }
        newLines.push_back(stored.substr(0, 1) + normalised);
    }
    return newLines;
}
