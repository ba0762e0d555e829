// The program's own boxes for what goes to the toolkit's error log: a file of the
// program's that cannot be read or written (told there by the windows and the pass) and
// the toolkit's own errors. Each is said in the user's words, with the program's name and
// icon, in place of the toolkit's box, whose title and wording are not the program's.
// What comes together is told in one box, once the program is idle.
#pragma once

#include <wx/arrstr.h>
#include <wx/log.h>

class Texts;

class FileErrorLog : public wxLog {
public:
    explicit FileErrorLog(const Texts& texts) : m_texts(texts) {}

    void Flush() override;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message,
                     const wxLogRecordInfo& info) override;

private:
    const Texts& m_texts;
    wxArrayString m_waiting;
    // A box is on screen: what comes meanwhile waits for the next one.
    bool m_showing = false;
};
