// A search pass as it runs away from the window: the pass itself, its changes appended to
// history.txt, and whatever it met on the way, handed back whole as one value.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "watch/history_log.h"
#include "watch/search_pass.h"

struct RecordedPass {
    PassResult result;
    // The pass's history lines, for AppendPassHistory.
    std::vector<HistoryEntry> history;
    // Why appending them failed; empty when it worked or was not tried.
    std::string historyError;
    // The files the pass could not read or write, in the order it met them.
    std::vector<std::string> fileErrors;
};

// RunSearchPass, and the history lines of what it found. It never throws: a failure of one
// site is that site's (see RunSearchPass), and anything thrown outside the work on a page
// ends the pass with what it has, told as a file error.
RecordedPass RunRecordedPass(const std::vector<std::string>& sites, const PageBatchFetcher& fetch,
                             const std::multiset<std::string>& heldFiles, PassScope scope);

// Appends the pass's history lines to kHistoryFile, setting historyError when that fails.
// It never throws.
void AppendPassHistory(RecordedPass& pass);
