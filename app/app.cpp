#include "app/app.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include "app/dialog_watch.h"

#include "app/main_frame.h"
#include "app/message_table.h"
#include "ui/display_text.h"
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

// A text of the message table before the main window exists.
wxString StartMessage(Msg name, const wxString& argument) {
    MessageTable messages;
    FillMessageTable(messages, 0);  // German, like the main window
    wxString text = messages[Index(name)];
    text.Replace(wxS("%1%"), argument);
    return text;
}

wxString Caption() { return StartMessage(Msg::programName, wxString()); }

// Brings the program's windows forward, the main window first, so that an items window
// or a dialog stays in front of it. A main window that is not shown yet (its first pass
// runs) is left hidden.
bool BringWindowsToFront() {
    wxWindow* main = wxTheApp->GetTopWindow();
    if (main == nullptr || !main->IsShown()) return false;
    if (auto* frame = wxDynamicCast(main, wxTopLevelWindow); frame && frame->IsIconized()) {
        frame->Iconize(false);
    }
    main->Raise();
    for (wxWindow* window : wxTopLevelWindows) {
        if (window != main && window->IsShown()) window->Raise();
    }
    return true;
}

}  // namespace

App::App() = default;
App::~App() = default;

// The toolkit's own OnInit is not called: the program takes no command-line arguments.
bool App::OnInit() {
    KeepLargeBlocksApart();
    DialogWatch::Instance();
    // Two programs in one folder would each save their own list over the other's.
    m_folderLock = std::make_unique<FolderLock>(kDataFolder);
    if (m_folderLock->outcome() == FolderLock::Outcome::failed) {
        wxMessageBox(StartMessage(Msg::lockFailed, BytesToDisplay(m_folderLock->error())),
                     Caption(), wxOK | wxICON_ERROR);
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
    wxMessageBox(StartMessage(Msg::alreadyRunning, wxGetCwd()), Caption(),
                 wxOK | wxICON_INFORMATION);
}

int App::OnRun() { return m_handedOver ? 0 : wxApp::OnRun(); }

void App::OnFrontRequestTimer(wxTimerEvent&) {
    m_frontRequests->AnswerRequests(BringWindowsToFront);
}
