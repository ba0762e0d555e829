/*
 * Applies the user's answer about a change to the site's item file and routes each kind of alert
 * to the presenter. ApplyAnswer reads the file afresh and writes only when the asked line still
 * holds the shown text and its flag differs. PresentAlert asks first, then hands the answer to
 * LandAnswer.
 */
#include "watch/alerts.h"

#include <optional>
#include <string_view>
#include <utility>

#include "watch/item_file.h"
#include "watch/line_file.h"

AnswerOutcome ApplyAnswer(const ChangeAlert& alert, bool keepWatching, std::string& error) {
    // Without changes nothing was asked about.
    if (alert.changes.empty()) return AnswerOutcome::stale;
    const ItemChange& asked = alert.changes.listed.front();
    FileBytes file = ReadFileBytes(alert.fileName);
    if (file.status == LineFileStatus::unreadable) {
        error = file.error;
        return AnswerOutcome::failed;
    }
    // A file that is gone counts as stale, not as a failure.
    if (file.status == LineFileStatus::missing) return AnswerOutcome::stale;
    ItemFile items(std::move(file.bytes));
    const std::optional<std::string_view> line = items.LineAt(asked.position);
    // An empty line holds no flag to set, nor the text the user was shown.
    if (!line || line->empty()) return AnswerOutcome::stale;
    const ItemLine stored = ItemFile::LineForPass(*line, '1');
    // A pass since the question has replaced the text: the answer no longer belongs to it.
    if (stored.text != asked.now) return AnswerOutcome::stale;

    const char flag = keepWatching ? '1' : '0';
    // A pass leaves the flag at '1', so keeping watching usually needs no write.
    if (stored.flag == flag) return AnswerOutcome::applied;
    items.SetFlag(*line, flag);
    return items.Write(alert.fileName, error) ? AnswerOutcome::applied : AnswerOutcome::failed;
}

void AlertPresenter::LandAnswer(const ChangeAlert& change, bool keepWatching) {
    std::string error;
    // Stale and applied answers pass silently; only a failure is reported.
    if (ApplyAnswer(change, keepWatching, error) == AnswerOutcome::failed) ReportFileError(error);
}

void PresentAlert(const Alert& alert, AlertPresenter& presenter) {
    if (const auto* change = std::get_if<ChangeAlert>(&alert)) {
        presenter.Beep();
        presenter.OpenBrowser(change->address);
        const bool keep = presenter.AskKeepWatching(change->address, change->changes);
        // An unstored change is still asked about, but its answer is dropped.
        if (change->stored) presenter.LandAnswer(*change, keep);
    } else if (const auto* frameset = std::get_if<FramesetAlert>(&alert)) {
        presenter.ReportFrameset(frameset->address);
    } else if (const auto* failures = std::get_if<FailureAlert>(&alert)) {
        presenter.ReportFailures(failures->failed);
    } else if (const auto* history = std::get_if<HistoryAlert>(&alert)) {
        presenter.ReportHistoryUnwritable(history->error);
    }
}
