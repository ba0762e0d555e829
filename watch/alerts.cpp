#include "watch/alerts.h"

#include "watch/durable_write.h"
#include "watch/line_file.h"

namespace {

// Where line `position` (from 0) starts in `bytes`, or npos when the file has fewer lines.
size_t LineStart(const std::string& bytes, size_t position) {
    size_t start = 0;
    for (size_t line = 0; line < position; ++line) {
        const size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) return std::string::npos;
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
    }
    return start < bytes.size() ? start : std::string::npos;
}

}  // namespace

AnswerOutcome ApplyAnswer(const ChangeAlert& alert, bool keepWatching, std::string& error) {
    if (alert.changes.empty()) return AnswerOutcome::stale;
    const ItemChange& asked = alert.changes.listed.front();
    FileBytes file = ReadFileBytes(alert.fileName);
    if (file.status == LineFileStatus::unreadable) {
        error = file.error;
        return AnswerOutcome::failed;
    }
    if (file.status == LineFileStatus::missing) return AnswerOutcome::stale;
    const size_t start = LineStart(file.bytes, asked.position);
    if (start == std::string::npos) return AnswerOutcome::stale;
    const size_t end = file.bytes.find_first_of("\r\n", start);
    const std::string_view line =
        std::string_view(file.bytes)
            .substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.empty() || line.substr(1) != asked.now) return AnswerOutcome::stale;

    const char flag = keepWatching ? '1' : '0';
    if (line[0] == flag) return AnswerOutcome::applied;
    file.bytes[start] = flag;
    return WriteFileAtomically(alert.fileName, file.bytes, error) ? AnswerOutcome::applied
                                                                  : AnswerOutcome::failed;
}

void PresentAlert(const Alert& alert, AlertPresenter& presenter) {
    if (const auto* change = std::get_if<ChangeAlert>(&alert)) {
        presenter.Beep();
        presenter.OpenBrowser(change->address);
        const bool keep = presenter.AskKeepWatching(change->address, change->changes);
        std::string error;
        if (change->stored && ApplyAnswer(*change, keep, error) == AnswerOutcome::failed) {
            presenter.ReportFileError(error);
        }
    } else if (const auto* frameset = std::get_if<FramesetAlert>(&alert)) {
        presenter.ReportFrameset(frameset->address);
    } else if (const auto* failures = std::get_if<FailureAlert>(&alert)) {
        presenter.ReportFailures(failures->failed);
    } else if (const auto* history = std::get_if<HistoryAlert>(&alert)) {
        presenter.ReportHistoryUnwritable(history->error);
    }
}
