// Ctrl+Q, the desktop's key to quit a program, from any of the program's windows: it
// closes the main window as its close box does, so every rule of closing holds (a pass
// that runs or a dialog that is open is waited for, see FR::OnClose).
#pragma once

#include <wx/eventfilter.h>

class wxTopLevelWindow;

class QuitKey : public wxEventFilter {
public:
    explicit QuitKey(wxTopLevelWindow& mainWindow);
    ~QuitKey() override;
    QuitKey(const QuitKey&) = delete;
    QuitKey& operator=(const QuitKey&) = delete;

    int FilterEvent(wxEvent& event) override;

private:
    wxTopLevelWindow& m_mainWindow;
};
