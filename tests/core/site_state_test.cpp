// What the last pass found for each site, and the rows the history window shows.
#include "watch/site_state.h"

#include <gtest/gtest.h>

namespace {

SiteState StateAfter(SiteOutcome outcome, size_t count = 0) {
    SiteState state;
    state.checked = std::chrono::system_clock::from_time_t(1700000000 + static_cast<long>(count));
    state.outcome = outcome;
    state.count = count;
    if (outcome == SiteOutcome::failed) {
        state.failure.reason = DownloadFailure::Reason::serverError;
        state.failure.status = 503;
    }
    return state;
}

std::vector<std::string> Addresses(const std::vector<SiteStates::Row>& rows) {
    std::vector<std::string> addresses;
    for (const SiteStates::Row& row : rows) addresses.push_back(row.address);
    return addresses;
}

}  // namespace

TEST(SiteStates, ANewerPassReplacesTheStateOfASite) {
    SiteStates states;
    EXPECT_EQ(states.Find("a"), nullptr);
    states.Record("a", StateAfter(SiteOutcome::newSite, 12));
    states.Record("b", StateAfter(SiteOutcome::failed));
    states.Record("a", StateAfter(SiteOutcome::changed, 2));
    ASSERT_NE(states.Find("a"), nullptr);
    EXPECT_EQ(*states.Find("a"), StateAfter(SiteOutcome::changed, 2));
    EXPECT_EQ(states.Find("b")->failure.status, 503);
    EXPECT_EQ(states.Find("A"), nullptr);  // addresses are bytes, not names
}

TEST(SiteStates, RowsPutFailedSitesFirstThenFollowTheList) {
    SiteStates states;
    states.Record("ok1", StateAfter(SiteOutcome::unchanged));
    states.Record("bad1", StateAfter(SiteOutcome::failed));
    states.Record("ok2", StateAfter(SiteOutcome::changed, 1));
    states.Record("bad2", StateAfter(SiteOutcome::failed));
    states.Record("deleted", StateAfter(SiteOutcome::failed));
    const std::vector<std::string> listed = {"ok1", "bad2", "not yet checked",
                                             "ok2", "bad1", "ok1"};
    EXPECT_EQ(Addresses(states.Rows(listed)),
              (std::vector<std::string>{"bad2", "bad1", "ok1", "ok2"}));
    EXPECT_EQ(states.Rows(listed)[3].state, StateAfter(SiteOutcome::changed, 1));
    EXPECT_TRUE(states.Rows({}).empty());
}
