// Entry point of the window tests: starts the toolkit without an event loop of its own,
// so that tests create real windows and yield to process their events.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "app/user_language.h"
#include "tests/support/dialog_testing.h"
#include "tests/support/wait_until.h"
#include "ui/modal_dialog_reporter.h"

int UnexpectedDialogGuard::Enter(wxDialog* dialog) {
    if (allowRealDialogs) return wxID_NONE;
    wxString text = dialog->GetTitle();
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) text += ": " + box->GetMessage();
    ADD_FAILURE() << "unexpected modal dialog: " << text.utf8_string();
    return wxID_CANCEL;
}

namespace {

void AssertToFailure(const wxString& file, int line, const wxString& func, const wxString& cond,
                     const wxString& message) {
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "toolkit assert in " << func.utf8_string() << ": " << cond.utf8_string() << " "
        << message.utf8_string();
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing needs no display: test discovery runs before any Xvfb exists.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "the toolkit could not start (is there a display?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    // As the program starts: the toolkit speaks the language the test's environment names.
    UseTheUsersLanguage();
    // Before any hook of the tests: a dialog that a test answers without showing it is
    // then never counted as open.
    ModalDialogReporter::Instance();
    wxSetAssertHandler(AssertToFailure);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // What a window test waits for is the outcome of events, so the loop turns while it
    // waits. Not a nested yield: a wait inside a handler that yields leaves that to it.
    SetWaitStep([] {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    });

    int result;
    {
        UnexpectedDialogGuard guard;
        result = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
