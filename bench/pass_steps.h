// The steps a pass takes today between a page's arrival and the item file it would
// store, one after the other, for measuring them beside ComparePage.
#pragma once

#include <string>

#include "watch/site_check.h"

// Aborts on a frameset page: the benchmarks' pages have none.
SiteCheck CompareAsThePassDoes(std::string page, const std::string& stored, bool newSite);
