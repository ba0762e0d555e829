// Texts, every text the program shows in two languages: the message table, the reasons
// of failed downloads, and what a pass found put into words from them. A window that
// shows a text takes a `const Texts&`.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

#include "ui/marked_text.h"
#include "ui/message_table.h"
#include "ui/reason_table.h"

struct ChangeList;
struct DownloadFailure;
struct FailedSite;
struct SiteState;

class Texts {
public:
    // Every entry empty, until Fill.
    Texts() = default;
    explicit Texts(int language) { Fill(language); }

    // Fills the entries of `language`, 0 German or 1 English; for any other language
    // only the program's name and "Info" (see FillMessageTable).
    void Fill(int language);

    // The message with its placeholders "%1%" to "%4%" filled; those not given vanish.
    wxString Message(Msg name, const wxString& a1 = wxString(), const wxString& a2 = wxString(),
                     const wxString& a3 = wxString(), const wxString& a4 = wxString()) const;
    // A message without placeholders.
    wxString Text(Msg name) const { return Message(name); }

    // The countdown in the status bar: minutes and seconds with at least two digits.
    wxString Countdown(int minutes, int seconds) const;

    // Why a download failed, one line: "Grund: ...".
    wxString DescribeReason(const DownloadFailure& failure) const;
    // A failed site as the failure list shows it: the address, the failure line and why.
    wxString DescribeFailure(const FailedSite& site) const;
    // The failure list of a pass as one text: how many sites failed, then each site's
    // lines, a blank line between sites. Empty when none failed.
    wxString DescribeFailures(const std::vector<FailedSite>& failed) const;
    // The change dialog's text: the position asked about, what it held before, and the
    // site's other changed positions as before → now; in each pair the words that differ
    // are marked.
    MarkedText DescribeChanges(const std::string& address, const ChangeList& changes) const;
    // What the last pass found for a site, as the history window says it.
    wxString DescribeOutcome(const SiteState& state) const;
    // The same with when it was checked, as the status bar says it.
    wxString DescribeState(const SiteState& state) const;
    // A recorded change's before and now, with the words that differ marked; a position
    // that held nothing says so.
    std::pair<MarkedText, MarkedText> DescribeChange(const std::string& before,
                                                     const std::string& now) const;
    // A failed file operation, as the core reports it (watch/posix_io.h), in words; also
    // the few failures of a pass that are no file's.
    wxString DescribeFileError(const std::string& error) const;

private:
    int m_language = 0;
    MessageTable m_messages;
    ReasonTable m_reasons;
};

// `text` with "%1%" to "%4%" replaced by the arguments, in number order; each replacement
// resumes behind the text it inserted, so "%2%" inside the first argument is filled too,
// but "%1%" is not.
wxString FillPlaceholders(wxString text, const wxString& a1, const wxString& a2, const wxString& a3,
                          const wxString& a4);
