// App, the application object: takes the data folder for itself and shows the main
// window, or hands over to the program that already runs there.
#pragma once

#include <wx/app.h>
#include <wx/timer.h>

#include <memory>

class FolderLock;
class FrontRequestListener;

class App : public wxApp {
public:
    App();
    ~App();
    bool OnInit() override;
    // A second start that handed over ends here, without an event loop, successfully.
    int OnRun() override;

private:
    // A second start ends here: the running program's window comes to the front, or
    // the user is told that it runs.
    void HandOver();
    void OnFrontRequestTimer(wxTimerEvent& event);

    std::unique_ptr<FolderLock> m_folderLock;
    std::unique_ptr<FrontRequestListener> m_frontRequests;
    wxTimer m_frontRequestTimer;
    bool m_handedOver = false;
};
