// For the benchmarks that time the real windows: every dialog and box is dismissed
// without showing, so that nothing modal stands between the timings.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

class DismissDialogs : public wxModalDialogHook {
public:
    DismissDialogs() { Register(); }
    ~DismissDialogs() { Unregister(); }
    int dismissed = 0;

protected:
    int Enter(wxDialog*) override {
        ++dismissed;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};
