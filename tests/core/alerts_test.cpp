// A change told after the pass: its answer reaches the file only while the file still
// holds what the user was shown.
#include "watch/alerts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/support/recording_pass_observer.h"
#include "tests/support/temp_dir_test.h"
#include "watch/page_compare.h"

namespace {

// An alert for site.txt that lists one change: the line at `position` went from "alt" to `now`.
ChangeAlert AskedAbout(size_t position, const std::string& now) {
    ChangeAlert alert{"site", "site.txt", {}};
    alert.changes.listed.push_back({position, "alt", now});
    return alert;
}

class AlertsTest : public TempDirTest {};

}  // namespace

TEST_F(AlertsTest, AnswerLandsOnlyWhileTheLineHoldsTheTextShown) {
    struct Case {
        const char* what;
        const char* file;
        size_t position;
        bool keep;
        AnswerOutcome outcome;
        const char* after;
    };
    // The first byte of a line is its flag and the rest is its text. An answer lands only when the
    // line at `position` is exactly "neu" apart from its line end. It then sets the flag to 1 for
    // keep and 0 otherwise, whatever the flag was before.
    const Case cases[] = {
        {"unticked", "1a\n1neu\n1c\n", 1, false, AnswerOutcome::applied, "1a\n0neu\n1c\n"},
        {"ticked, as written", "1a\n1neu\n", 1, true, AnswerOutcome::applied, "1a\n1neu\n"},
        {"re-ticked after the items window", "0neu\n", 0, true, AnswerOutcome::applied, "1neu\n"},
        {"hand-edited line ends", "1a\r\n1neu\r\n", 1, false, AnswerOutcome::applied,
         "1a\r\n0neu\r\n"},
        {"a later pass changed it", "1a\n1neuer\n", 1, false, AnswerOutcome::stale, "1a\n1neuer\n"},
        {"the text is only part of the line", "1a\n1neu und mehr\n", 1, false, AnswerOutcome::stale,
         "1a\n1neu und mehr\n"},
        {"the page got shorter", "1a\n", 1, false, AnswerOutcome::stale, "1a\n"},
    };
    for (const Case& c : cases) {
        WriteBytes("site.txt", c.file);
        std::string error;
        EXPECT_EQ(ApplyAnswer(AskedAbout(c.position, "neu"), c.keep, error), c.outcome) << c.what;
        EXPECT_EQ(ReadBytes("site.txt"), c.file == c.after ? c.file : c.after) << c.what;
        // Stale and applied are both ordinary outcomes, so neither one leaves an error message.
        EXPECT_TRUE(error.empty()) << c.what;
    }
}

TEST_F(AlertsTest, TheAnswerSetsTheAskedFlagInTheFileThePassStored) {
    std::optional<SiteCheck> check =
        ComparePage("<p>Hello <b>World</b></p><i>Neu</i>", "1hello\n1welt\n", false);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->bytes, "1hello\n1world\n1neu\n");
    ASSERT_EQ(check->changes.listed.size(), 2u);
    EXPECT_EQ(check->changes.listed[0], (ItemChange{1, "welt", "world"}));
    WriteBytes("site.txt", check->bytes);
    std::string error;
    EXPECT_EQ(ApplyAnswer(ChangeAlert{"site", "site.txt", check->changes}, false, error),
              AnswerOutcome::applied);
    EXPECT_EQ(ReadBytes("site.txt"), "1hello\n0world\n1neu\n");
}

TEST_F(AlertsTest, AMissingFileStaysMissingAndAnUnreadableOneIsReported) {
    std::string error;
    // Without a file the answer is stale and no file is created. A directory named site.txt cannot
    // be read, so the outcome is failed and the error names the path.
    EXPECT_EQ(ApplyAnswer(AskedAbout(0, "neu"), false, error), AnswerOutcome::stale);
    EXPECT_FALSE(std::filesystem::exists("site.txt"));
    std::filesystem::create_directory("site.txt");
    EXPECT_EQ(ApplyAnswer(AskedAbout(0, "neu"), false, error), AnswerOutcome::failed);
    EXPECT_NE(error.find("site.txt"), std::string::npos) << error;
}

TEST_F(AlertsTest, PresentingAChangeBeepsOpensTheBrowserAsksAndStoresTheAnswer) {
    WriteBytes("site.txt", "1neu\n");
    RecordingPassObserver presenter;
    presenter.answer = false;
    PresentAlert(AskedAbout(0, "neu"), presenter);
    // The observer records each call as text: the beep, then the browser for the site, then the
    // question with the new text. The answer false stored a 0.
    EXPECT_EQ(presenter.events, (std::vector<std::string>{"beep", "browser site", "ask site neu"}));
    EXPECT_EQ(ReadBytes("site.txt"), "0neu\n");

    // A change whose file could not be written is still told; its answer goes nowhere.
    ChangeAlert unstored = AskedAbout(0, "neu");
    unstored.stored = false;
    presenter.answer = true;
    PresentAlert(unstored, presenter);
    // If the answer true had landed, the file would read 1neu; its bytes are still those left by
    // the first answer.
    EXPECT_EQ(ReadBytes("site.txt"), "0neu\n");
}
