// Include this instead of <wx/testing.h>: an unmet or unexpected dialog expectation
// becomes a test failure rather than a toolkit assert dialog.
#pragma once

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <string>

#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook {
public:
    GTestModalHook(const char* file, int line, const char* func)
        : wxTestingModalHook(file, line, func), m_file(file), m_line(line) {}

protected:
    void ReportFailure(const wxString& message) override {
        ADD_FAILURE_AT(m_file, m_line) << message.utf8_string();
    }

private:
    const char* m_file;
    int m_line;
};

#undef wxTEST_DIALOG_HOOK_CLASS
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook

// Installed for the whole run: any modal dialog that no wxTEST_DIALOG expects fails the
// test and is answered with Cancel, so nothing waits for a person.
class UnexpectedDialogGuard : public wxModalDialogHook {
public:
    UnexpectedDialogGuard() { Register(); }
    ~UnexpectedDialogGuard() { Unregister(); }

    static inline bool allowRealDialogs = false;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};
