// A page compared with its item file in plain steps, one after the other, each with a
// copy of what it works on: the model that the differential tests hold ComparePage
// against, and the benchmarks measure it beside.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "watch/site_check.h"

// Hands out the page's raw items in order until it returns false, and tells for each
// whether it stands in code (a script or style) rather than in the page's text.
using NextItem = std::function<bool(std::string& item, bool& inCode)>;

// Checks the items `nextItem` hands out against `storedLines`, position by position. A
// new site (no item file yet) has no changes. A position without a stored line, on a
// new site or beyond the stored ones, starts watched, unless its item stands in code:
// then it starts unwatched, and so is no change either. `expectedBytes` is room to make
// for the new file at once.
SiteCheck CheckSiteItems(const std::vector<std::string_view>& storedLines, const NextItem& nextItem,
                         bool newSite, size_t expectedBytes = 0);

// What ComparePage finds, in steps: the page's letters lowered, a frameset looked for
// (nothing then), its code found, its items scanned (PageScanner), normalised and checked
// against the lines of `storedFile`.
std::optional<SiteCheck> CompareStepByStep(std::string page, std::string_view storedFile,
                                           bool newSite);
