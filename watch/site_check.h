// Compares a site's page items with its stored lines, position by position, and
// produces the lines to store. Flags belong to positions, not to texts.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct SiteCheckCallbacks {
    // Called once for every item, before it is compared.
    std::function<void()> beforeItem;
    // Called for the first changed watched item of the site, with its normalised text;
    // returns whether the position stays watched.
    std::function<bool(const std::string& item)> askKeepWatching;
};

// `nextItem` hands out the page's raw items in order until it returns false.
// A new site (no stored file yet) never alerts and stores every item as watched.
std::vector<std::string> CheckSiteItems(const std::vector<std::string>& storedLines,
                                        const std::function<bool(std::string&)>& nextItem,
                                        bool newSite, const SiteCheckCallbacks& callbacks);
