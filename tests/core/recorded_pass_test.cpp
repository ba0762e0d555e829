// A pass as its thread runs it: the pass, its history lines and what it met, handed back
// whole, and nothing thrown out of it.
#include "watch/recorded_pass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "tests/support/temp_dir_test.h"
#include "watch/data_files.h"

namespace {

using Lines = std::vector<std::string>;

class RecordedPassTest : public TempDirTest {};

PageBatchFetcher Serving(const std::string& page) {
    return [page](const Lines& addresses, const std::vector<PageValidators>&,
                  const PageArrival& arrived) {
        for (size_t i = 0; i < addresses.size(); ++i) {
            arrived(i, FetchResult{page, std::nullopt, "text/html"});
        }
    };
}

}  // namespace

TEST_F(RecordedPassTest, ThePassesChangesAreItsHistoryLinesAppendedOnlyWhenAsked) {
    WriteBytes("s.txt", "1alt\n");
    RecordedPass pass = RunRecordedPass({"s"}, Serving("<p>neu</p>"), {}, PassScope::wholeList);
    EXPECT_TRUE(pass.fileErrors.empty());
    ASSERT_EQ(pass.history.size(), 1u);
    EXPECT_EQ(pass.history[0].address, "s");
    EXPECT_EQ(pass.history[0].before, "alt");
    EXPECT_EQ(pass.history[0].now, "neu");
    EXPECT_EQ(ReadBytes("s.txt"), "1neu\n");
    EXPECT_FALSE(std::filesystem::exists(kHistoryFile));

    AppendPassHistory(pass);
    EXPECT_EQ(pass.historyError, "");
    EXPECT_EQ(ReadBytes(kHistoryFile), pass.history[0].time + "\ts\t1\talt\tneu\n");
}

TEST_F(RecordedPassTest, WhatIsThrownOutsideThePagesEndsThePassAsAFileErrorAndNoMore) {
    WriteBytes("s.txt", "1alt\n");
    const PageBatchFetcher broken = [](const Lines&, const std::vector<PageValidators>&,
                                       const PageArrival&) {
        throw std::runtime_error("no sockets left");
    };
    RecordedPass pass;
    EXPECT_NO_THROW(pass = RunRecordedPass({"s"}, broken, {}, PassScope::wholeList));
    EXPECT_EQ(pass.fileErrors, Lines{"search pass stopped: no sockets left"});
    EXPECT_TRUE(pass.result.alerts.empty());
    EXPECT_TRUE(pass.history.empty());
    EXPECT_EQ(ReadBytes("s.txt"), "1alt\n");

    // A history file that cannot be written is told through the pass, not thrown.
    std::filesystem::create_directory(kHistoryFile);
    pass.history = {{"2024-05-01 10:00:00", "s", 1, "alt", "neu"}};
    EXPECT_NO_THROW(AppendPassHistory(pass));
    EXPECT_NE(pass.historyError, "");
}
