// What the last pass of this run found for each site: when it was checked and what came
// of it. Kept in memory only; the next run starts without.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "net/fetch_result.h"

enum class SiteOutcome { unchanged, changed, newSite, failed };

struct SiteState {
    std::chrono::system_clock::time_point checked;
    SiteOutcome outcome = SiteOutcome::unchanged;
    // The positions that changed, or the items stored for a new site.
    size_t count = 0;
    DownloadFailure failure;  // for a failed site

    bool operator==(const SiteState&) const = default;
};

class SiteStates {
public:
    // A site's newer state replaces what an earlier pass found.
    void Record(const std::string& address, const SiteState& state);
    // Nothing for a site that no pass of this run has checked.
    const SiteState* Find(const std::string& address) const;

    struct Row {
        std::string address;
        SiteState state;
    };
    // One row for each of `listed` that has a state, each address once: failed sites
    // first, otherwise in list order. A site no longer listed has no row.
    std::vector<Row> Rows(const std::vector<std::string>& listed) const;

private:
    std::map<std::string, SiteState> m_states;
};
