#include "watch/site_state.h"

#include <algorithm>
#include <set>

void SiteStates::Record(const std::string& address, const SiteState& state) {
    m_states.insert_or_assign(address, state);
}

const SiteState* SiteStates::Find(const std::string& address) const {
    const auto found = m_states.find(address);
    return found == m_states.end() ? nullptr : &found->second;
}

std::vector<SiteStates::Row> SiteStates::Rows(const std::vector<std::string>& listed) const {
    std::vector<Row> rows;
    std::set<std::string> seen;
    for (const std::string& address : listed) {
        const SiteState* state = Find(address);
        if (state != nullptr && seen.insert(address).second) rows.push_back({address, *state});
    }
    std::stable_partition(rows.begin(), rows.end(),
                          [](const Row& row) { return row.state.outcome == SiteOutcome::failed; });
    return rows;
}
