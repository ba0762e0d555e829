// Expectations for the program's own modal dialogs, for use inside wxTEST_DIALOG.
#pragma once

#include <wx/checkbox.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/dialog_testing.h"
#include "tests/support/ui_input.h"
#include "ui/change_dialog.h"
#include "ui/failure_dialog.h"

// The change dialog, answered through its real button handler: the box is left ticked
// or unticked and the button pressed; or the dialog is closed by its close box.
template <>
class wxExpectModal<CF> : public wxExpectModalBase<CF> {
public:
    enum Answer { keepWatching, stopWatching, closeBox };

    explicit wxExpectModal(Answer answer, std::function<void(CF*)> whileOpen = {})
        : m_answer(answer), m_whileOpen(std::move(whileOpen)) {}

protected:
    int OnInvoked(CF* dialog) const override {
        if (m_whileOpen) m_whileOpen(dialog);
        if (m_answer == closeBox) return wxID_CANCEL;
        auto* box = wxDynamicCast(wxWindow::FindWindowByName("check", dialog), wxCheckBox);
        box->SetValue(m_answer == keepWatching);
        wxWindow* button = wxWindow::FindWindowByName("button", dialog);
        // The dialog is not really shown, so EndModal asserts that it is not modal;
        // the code it sets is what ShowModal would have returned.
        wxAssertHandler_t previous = wxSetAssertHandler(nullptr);
        SendButtonClick(button);
        wxSetAssertHandler(previous);
        return dialog->GetReturnCode();
    }

private:
    Answer m_answer;
    std::function<void(CF*)> m_whileOpen;
};

// One of the program's message boxes, answered with `answer` (a wxID_ code) after its
// text, its caption (the program name) and its style bits are checked.
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox> {
public:
    ExpectMessageBox(int answer, const wxString& message, long style)
        : m_answer(answer), m_message(message), m_style(style) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage(), m_message);
        EXPECT_EQ(dialog->GetCaption(), "Varnwatch");
        EXPECT_EQ(dialog->GetMessageDialogStyle() & m_style, m_style);
        return m_answer;
    }

private:
    int m_answer;
    wxString m_message;
    long m_style;
};

// The list of failed downloads at the end of a pass, answered with OK after its caption
// (the program name) and, when given, its text are checked.
class ExpectFailureBox : public wxExpectModalBase<FailureDialog, ExpectFailureBox> {
public:
    ExpectFailureBox() = default;
    explicit ExpectFailureBox(const wxString& failures) : m_failures(failures) {}

protected:
    int OnInvoked(FailureDialog* dialog) const override {
        EXPECT_EQ(dialog->GetTitle(), "Varnwatch");
        if (m_failures) {
            EXPECT_EQ(dialog->Failures().utf8_string(), m_failures->utf8_string());
        }
        return wxID_OK;
    }

private:
    std::optional<wxString> m_failures;
};

// The text shown in the change dialog's message label.
wxString ChangeDialogText(CF* dialog);
