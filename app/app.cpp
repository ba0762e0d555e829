#include "app/app.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include "app/desktop.h"
#include "app/main_frame.h"
#include "app/user_language.h"
#include "res/varn_icon.h"
#include "ui/file_error_log.h"
#include "ui/modal_dialog_reporter.h"
#include "ui/texts.h"
#include "watch/folder_lock.h"
#include "watch/front_requests.h"
#include "watch/large_blocks.h"

namespace {

// The program works in the directory it is started in.
const char kDataFolder[] = ".";

// Long enough for a program that is busy painting or comparing a page to answer.
constexpr std::chrono::seconds kFrontAnswerWait(3);

// How often the running program looks for a second start; a person waits for no less.
constexpr int kFrontRequestPollMs = 300;

// The texts of the boxes shown before the main window exists: German, like its own.
const Texts& StartTexts() {
    static const Texts texts(0);
    return texts;
}

}  // namespace

App::App() = default;
App::~App() = default;

// The toolkit's own OnInit is not called: the program takes no command-line arguments.
bool App::OnInit() {
    UseTheUsersLanguage();
    // Every box carries the program's icon, also those shown before the main window.
    UseVarnIconForEveryWindow();
    delete wxLog::SetActiveTarget(new FileErrorLog(StartTexts()));
    KeepLargeBlocksApart();
    ModalDialogReporter::Instance();
    // Two programs in one folder would each save their own list over the other's.
    m_folderLock = std::make_unique<FolderLock>(kDataFolder);
    if (m_folderLock->outcome() == FolderLock::Outcome::failed) {
        wxMessageBox(StartTexts().Message(Msg::lockFailed,
                                          StartTexts().DescribeFileError(m_folderLock->error())),
                     StartTexts().Text(Msg::programName), wxOK | wxICON_ERROR);
        return false;
    }
    if (m_folderLock->outcome() == FolderLock::Outcome::heldElsewhere) {
        HandOver();
        m_handedOver = true;
        return true;
    }
    // Listening starts before the first pass, so that a second start meanwhile is
    // answered (and told) rather than left waiting.
    m_frontRequests = std::make_unique<FrontRequestListener>(kDataFolder);
    if (m_frontRequests->listening()) {
        m_frontRequestTimer.Bind(wxEVT_TIMER, &App::OnFrontRequestTimer, this);
        m_frontRequestTimer.Start(kFrontRequestPollMs);
    }
    FR* frame = new FR;
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}

// Ends without touching a file of the folder: no main window, no pass, no list.
void App::HandOver() {
    if (AskToComeToFront(kDataFolder, kFrontAnswerWait)) return;
    wxMessageBox(StartTexts().Message(Msg::alreadyRunning, wxGetCwd()),
                 StartTexts().Text(Msg::programName), wxOK | wxICON_INFORMATION);
}

int App::OnRun() { return m_handedOver ? 0 : wxApp::OnRun(); }

void App::OnFrontRequestTimer(wxTimerEvent&) {
    m_frontRequests->AnswerRequests(BringWindowsToFront);
}
