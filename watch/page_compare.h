// Compares a downloaded page with its site's item file, in the page's own memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "watch/site_check.h"

// Lowers the page's letters 'A' to 'Z'. A page that holds "</frameset>" is not compared
// (nullopt). Otherwise its items are normalised and checked against the lines of
// `storedFile`, the item file's bytes (`newSite` when there is no file yet). The new
// file is built behind the scan in the page's own memory, and the stored lines are
// taken one by one, so a comparison holds the page and the stored file and little else.
std::optional<SiteCheck> ComparePage(std::string page, std::string_view storedFile, bool newSite);
