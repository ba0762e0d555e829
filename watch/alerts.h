// What a pass has to tell the user, kept until the user can be told: a changed site, a
// page made of frames, the sites that could not be fetched. A pass writes every file
// before it tells anything; the answer to a change comes later and is applied then.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "net/fetch_result.h"
#include "watch/site_check.h"

struct FailedSite {
    std::string address;
    DownloadFailure failure;

    bool operator==(const FailedSite&) const = default;
};

// A site with changed watched positions. Its item file already holds the new texts,
// each position flagged as if the user kept watching it.
struct ChangeAlert {
    std::string address;
    std::string fileName;
    ChangeList changes;  // the first is the position the user is asked about
    // False when the file could not be written: the answer then has nowhere to go.
    bool stored = true;
};

struct FramesetAlert {
    std::string address;
};

struct FailureAlert {
    std::vector<FailedSite> failed;  // in list order
};

// history.txt could not be written; told once a run.
struct HistoryAlert {
    std::string error;
};

using Alert = std::variant<ChangeAlert, FramesetAlert, FailureAlert, HistoryAlert>;

// What the user's answer came to.
enum class AnswerOutcome {
    applied,  // the position's flag is the answer now
    stale,    // a later pass changed the position's text meanwhile: the answer is dropped
    failed,   // the file could not be read or written; `error` says why
};

// Sets the asked position's flag to the answer, in one atomic write, but only while the
// item file's line at that position still holds the text the user was shown.
AnswerOutcome ApplyAnswer(const ChangeAlert& alert, bool keepWatching, std::string& error);

// Everything that telling the user takes, for PresentAlert.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual void Beep() = 0;
    virtual void OpenBrowser(const std::string& address) = 0;
    // Shows the site's changes, asks about the first and returns whether its position
    // stays watched.
    virtual bool AskKeepWatching(const std::string& address, const ChangeList& changes) = 0;
    virtual void ReportFrameset(const std::string& address) = 0;
    virtual void ReportFailures(const std::vector<FailedSite>& failed) = 0;
    virtual void ReportFileError(const std::string& message) = 0;
    virtual void ReportHistoryUnwritable(const std::string& error) = 0;
    // Applies the answer to a change whose file the pass stored (ApplyAnswer), telling a
    // file that cannot be read or written. A presenter may hold an answer back while a
    // pass writes the files, and apply it once the pass is over.
    virtual void LandAnswer(const ChangeAlert& change, bool keepWatching);
};

// Tells one alert: for a change the beep, the browser and the question, whose answer is
// then applied to the file.
void PresentAlert(const Alert& alert, AlertPresenter& presenter);
