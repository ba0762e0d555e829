// Collects what the toolkit's error log receives while it is alive.
#pragma once

#include <wx/log.h>

class RecordingLog : public wxLog {
public:
    RecordingLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~RecordingLog() { wxLog::SetActiveTarget(m_previous); }
    wxString text;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { text += message + "\n"; }

private:
    wxLog* m_previous;
};
