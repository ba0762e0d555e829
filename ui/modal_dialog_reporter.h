// Reports each modal dialog or box of the program as it opens and closes, whoever opened
// it, so that what counts them knows when none is open: a change waiting to be told must
// not open inside another dialog.
#pragma once

#include <wx/modalhook.h>

#include <functional>

class ModalDialogReporter : public wxModalDialogHook {
public:
    // The one reporter, registered with the toolkit on first use. Register it before any
    // other hook that may answer dialogs without showing them (the tests' hooks): those
    // are then asked first, and a dialog never shown is never reported.
    static ModalDialogReporter& Instance();

    std::function<void()> opened;
    std::function<void()> closed;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;
};
