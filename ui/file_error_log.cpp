#include "ui/file_error_log.h"

#include <wx/msgdlg.h>

#include <algorithm>

#include "ui/display_text.h"
#include "ui/texts.h"

void FileErrorLog::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) {
    if (level > wxLOG_Warning) return;  // information and debugging are not the user's
    // The program's own errors reach the log as the core worded them, carried as display
    // text byte for byte; the toolkit's come already in the user's language.
    // While the box is open, every pass may meet the same error again: told once.
    wxString text = m_texts.DescribeFileError(DisplayToBytes(message));
    if (std::find(m_waiting.begin(), m_waiting.end(), text) == m_waiting.end()) {
        m_waiting.push_back(std::move(text));
    }
}

void FileErrorLog::Flush() {
    if (m_waiting.empty() || m_showing) return;
    wxString text;
    for (const wxString& error : m_waiting) {
        if (!text.empty()) text += wxS("\n\n");
        text += error;
    }
    m_waiting.clear();
    m_showing = true;
    wxMessageBox(text, m_texts.Text(Msg::programName), wxOK | wxICON_ERROR);
    m_showing = false;
}
