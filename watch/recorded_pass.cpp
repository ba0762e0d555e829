/*
 * Wraps a search pass and its history append so neither throws. RunRecordedPass gathers file
 * errors into the RecordedPass it returns, and AppendPassHistory later appends that pass's
 * history.
 */
#include "watch/recorded_pass.h"

#include <chrono>
#include <exception>
#include <utility>

namespace {

class CollectedErrors : public SearchPassObserver {
public:
    explicit CollectedErrors(std::vector<std::string>& errors) : m_errors(errors) {}
    void ReportFileError(const std::string& message) override { m_errors.push_back(message); }

private:
    // Holds a reference, so the observer must not outlive the vector it fills; here that is
    // pass.fileErrors, in the same scope.
    std::vector<std::string>& m_errors;
};

}  // namespace

RecordedPass RunRecordedPass(const std::vector<std::string>& sites, const PageBatchFetcher& fetch,
                             const std::multiset<std::string>& heldFiles, PassScope scope) {
    RecordedPass pass;
    try {
        CollectedErrors errors(pass.fileErrors);
        pass.result = RunSearchPass(sites, fetch, errors, heldFiles, scope);
        // Built only after the pass returns. If RunSearchPass throws, result and history stay
        // default, but errors reported before the throw stay in fileErrors.
        pass.history = HistoryOf(pass.result, LocalTimeText(std::chrono::system_clock::now()));
    } catch (const std::exception& failure) {
        pass.fileErrors.push_back(std::string("search pass stopped: ") + failure.what());
    } catch (...) {
        pass.fileErrors.push_back("search pass stopped");
    }
    return pass;
}

void AppendPassHistory(RecordedPass& pass) {
    try {
        // AppendHistory sets historyError itself on failure; the catches below cover only throws.
        AppendHistory(kHistoryFile, pass.history, pass.historyError);
    } catch (const std::exception& failure) {
        pass.historyError = failure.what();
    } catch (...) {
        pass.historyError = "can't append to history";
    }
}
